/*
 * Checks that property-list values come back equal after being written as XML or binary and parsed
 * again. One dictionary holding a value of each kind feeds a round-trip suite that runs once per
 * writer, chosen through the Form parameter. Other tests fix how dates are rounded in each form,
 * the XML key order and formatting, byte-for-byte repeatability whatever the insertion order, the
 * dropping of null entries, and writing to and reading from a file, which Python's plistlib must
 * also accept.
 */
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"
#include "tests/support/TemporaryFolder.h"

#include <cstdio>
#include <gtest/gtest.h>

using namespace foundation;
using ombrel::testing::TemporaryFolder;

namespace {

// One dictionary holding each kind, with values that stress a writer: a false boolean, a negative
// integer too large for 32 bits, a real with no exact binary form, a whole real that must stay a
// real, a string with XML special characters and non-ASCII text, data with a 255 byte, an empty
// array inside an array, an empty dictionary, and a nested dictionary whose keys are not in sorted
// order.
Value everyKind()
{
    return Value::dictionary({
        { "kBool", Value::boolean(true) },
        { "kFalse", Value::boolean(false) },
        { "kInteger", Value::integer(-1234567890123) },
        { "kReal", Value::real(0.1) },
        { "kWholeReal", Value::real(2.0) },
        { "kString", Value::string("a <b> & \"c\" é") },
        { "kData", Value::data({ 0, 1, 2, 255 }) },
        { "kDate", Value::date(400000000) },
        { "kArray", Value::array({ Value::integer(1), Value::string("two"), Value::array() }) },
        { "kEmpty", Value::dictionary() },
        { "nested", Value::dictionary({ { "z", Value::real(-1.5e-7) }, { "a", Value::integer(0) } }) },
    });
}

// Pairs a writer with a name so the parameterized suite runs once per output form; the name also
// becomes the test's suffix.
struct Form {
    const char* name;
    std::string (*write)(const Value&);
};
// gtest finds PrintTo by argument-dependent lookup and uses it to print the parameter in failure
// messages, instead of the struct's raw bytes.
void PrintTo(const Form& form, std::ostream* out) { *out << form.name; }

class FoundationPropertyListRoundTrip : public testing::TestWithParam<Form> { };

TEST_P(FoundationPropertyListRoundTrip, EveryKindComesBackUnchanged)
{
    Value original = everyKind();
    std::string bytes = GetParam().write(original);
    ASSERT_FALSE(bytes.empty());
    // The same parse call reads both writers' output, so parsing has to tell the forms apart from
    // the bytes alone.
    auto back = parsePropertyList(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, original);
    // The kinds are checked directly, so that 2.0 coming back as an integer, or true as 1, fails
    // here.
    EXPECT_EQ(back->find("kBool")->kind(), Value::Kind::Boolean);
    EXPECT_EQ(back->find("kWholeReal")->kind(), Value::Kind::Real);
}

TEST_P(FoundationPropertyListRoundTrip, RootNeedNotBeADictionary)
{
    // An array, a string and an integer as the root; the kind name labels whichever one fails.
    for (const Value& root : { Value::array({ Value::integer(7) }), Value::string("hi"), Value::integer(5) }) {
        auto back = parsePropertyList(GetParam().write(root));
        ASSERT_TRUE(back) << Value::kindName(root.kind());
        EXPECT_EQ(*back, root);
    }
}

// The lambda turns each Form's name into the instance name, giving the suffixes Xml and Binary.
INSTANTIATE_TEST_SUITE_P(Forms, FoundationPropertyListRoundTrip,
    testing::Values(Form { "Xml", &xmlPropertyList }, Form { "Binary", &binaryPropertyList }),
    [](const auto& info) { return std::string(info.param.name); });

// Dates on both sides of the reference date (2001-01-01), whole and with a fraction, to the ends of
// the 32 bits of seconds libplist holds. XML keeps the second the moment falls in (before 2001 that
// is not the second nearer zero); the binary form keeps the moment where libplist reads it back.
TEST(FoundationPropertyListDates, XmlKeepsTheSecondAMomentFallsIn)
{
    // xmlSecond is the floor of moment: for example -100.25 gives -101, where truncating toward
    // zero would give -100.
    struct Case {
        double moment;
        double xmlSecond;
    };
    // The last three cases sit at the ends of the signed 32-bit range of seconds.
    const Case cases[] = {
        { 0, 0 },
        { 0.5, 0 },
        { -0.5, -1 }, // 2000-12-31 23:59:59.5, not 2001-01-01 00:00:00
        { -100, -100 },
        { -100.25, -101 },
        { -978307200.75, -978307201 }, // just before 1970
        { 400000000.75, 400000000 },
        { -2147483647.5, -2147483648 },
        { -2147483648, -2147483648 },
        { 2147483647.5, 2147483647 },
    };
    for (const Case& c : cases) {
        // Fixed notation keeps the fraction visible; the default six significant digits would
        // print 2147483647.5 as 2.14748e+09.
        SCOPED_TRACE(testing::Message() << "moment " << std::fixed << c.moment);
        const Value file = Value::dictionary({ { "kDate", Value::date(c.moment) } });
        auto xml = parsePropertyList(xmlPropertyList(file));
        ASSERT_TRUE(xml);
        EXPECT_EQ(*xml, Value::dictionary({ { "kDate", Value::date(c.xmlSecond) } }));
        // What was read is written back unchanged.
        EXPECT_EQ(parsePropertyList(xmlPropertyList(*xml)), xml);
        // libplist's binary reader turns a fraction before 2001 around (-100.25 comes back as -99.75,
        // -0.5 as 0.5): only whole seconds and moments from 2001 on come back as they were.
        if (c.moment >= 0 || c.moment == c.xmlSecond) {
            // Reached only for moments at or after zero, or for whole seconds; these must come
            // back with their fraction within a microsecond.
            auto binary = parsePropertyList(binaryPropertyList(file));
            ASSERT_TRUE(binary);
            ASSERT_TRUE(binary->find("kDate")->asDate());
            EXPECT_NEAR(*binary->find("kDate")->asDate(), c.moment, 1e-6);
        }
    }
}

// Keys are inserted as zeta, alpha, mid, and must come out sorted, each followed on the next line
// by its value one tab deep; 1 set as a real must stay a real element.
TEST(FoundationPropertyListXml, KindsAndKeyOrderAreWrittenAsTheyStand)
{
    Value settings = Value::dictionary();
    settings.set("zeta", Value::boolean(false));
    settings.set("alpha", Value::real(1));
    settings.set("mid", Value::integer(3));
    std::string xml = xmlPropertyList(settings);

    // find gives npos when the text is absent, and npos is larger than any position, so the
    // EXPECT_NE checks guard the EXPECT_LT ordering checks.
    auto at = [&](const char* text) { return xml.find(text); };
    EXPECT_NE(at("<key>alpha</key>\n\t<real>1</real>"), std::string::npos) << xml;
    EXPECT_NE(at("<key>mid</key>\n\t<integer>3</integer>"), std::string::npos) << xml;
    EXPECT_NE(at("<key>zeta</key>\n\t<false/>"), std::string::npos) << xml;
    EXPECT_LT(at("alpha"), at("mid"));
    EXPECT_LT(at("mid"), at("zeta"));
    // rfind starting at position 0 can only match at 0, so this checks that the text begins with
    // the XML declaration.
    EXPECT_EQ(xml.rfind("<?xml", 0), 0u);
}

TEST(FoundationPropertyListXml, SameValueGivesSameBytes)
{
    // Built in a different insertion order and through a copy: the bytes must not differ.
    Value a = everyKind();
    // b receives the same entries in reverse order; equal bytes from both writers show that output
    // does not depend on insertion order.
    Value b = Value::dictionary();
    const auto& entries = *a.asDictionary();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        b.set(it->first, it->second);
    EXPECT_EQ(xmlPropertyList(a), xmlPropertyList(b));
    EXPECT_EQ(binaryPropertyList(a), binaryPropertyList(b));
}

TEST(FoundationPropertyListXml, NullElementsAreLeftOutAndANullRootWritesNothing)
{
    // "gone" holds a default-constructed Value, which the writer leaves out; a default root writes
    // an empty string.
    Value v = Value::dictionary({ { "gone", Value() }, { "kept", Value::integer(1) } });
    auto back = parsePropertyList(xmlPropertyList(v));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, Value::dictionary({ { "kept", Value::integer(1) } }));
    EXPECT_EQ(xmlPropertyList(Value()), "");
}

TEST(FoundationPropertyListFile, WriteThenReadGivesTheSameValue)
{
    TemporaryFolder folder;
    // The / operator joins a file name onto the temporary folder's path.
    std::string path = folder / "com.example.plist";
    ASSERT_TRUE(writePropertyList(path, everyKind()));
    auto back = readPropertyList(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, everyKind());
    // A path that does not exist gives an empty result.
    EXPECT_FALSE(readPropertyList(folder / "missing.plist"));
}

// The settings file is also read by tools outside this code base; a small check that a standard
// reader accepts what is written here.
TEST(FoundationPropertyListFile, PythonPlistlibReadsWhatIsWritten)
{
    // The command's status is nonzero when python3 or its plistlib module cannot be loaded; the
    // test is then skipped rather than failed.
    if (std::system("python3 -c 'import plistlib' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 with plistlib is not available";
    TemporaryFolder folder;
    std::string path = folder / "peer.plist";
    ASSERT_TRUE(writePropertyList(path, everyKind()));
    // The assertions check kinds as well as values: booleans must load as True and False, the
    // integer as int and the whole real as float. A failed assertion or a load error makes the
    // interpreter exit nonzero.
    std::string script = "import plistlib,datetime,sys\n"
                         "d=plistlib.load(open(sys.argv[1],'rb'))\n"
                         "assert d['kBool'] is True and d['kFalse'] is False\n"
                         "assert d['kInteger']==-1234567890123 and isinstance(d['kInteger'],int)\n"
                         "assert d['kReal']==0.1 and isinstance(d['kWholeReal'],float)\n"
                         "assert d['kData']==bytes([0,1,2,255])\n"
                         "assert d['kArray'][1]=='two' and d['nested']['z']==-1.5e-7\n"
                         "assert d['kDate']==datetime.datetime(2013,9,4,15,6,40)\n";
    std::string scriptPath = folder / "check.py";
    // Running the script from a file avoids shell-quoting its quotes and newlines.
    ASSERT_TRUE(writeFileAtomically(scriptPath, script));
    EXPECT_EQ(std::system(("python3 " + scriptPath + " " + path).c_str()), 0);
}

} // namespace
