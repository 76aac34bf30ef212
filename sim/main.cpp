// The ombrel command: makes device roots, edits their settings, runs scenarios on them and takes
// pictures of their screens.

#include "sim/ContactsCommand.h"
#include "sim/DemoCommand.h"
#include "sim/DeviceProfiles.h"
#include "sim/fuzz/FuzzCommand.h"
#include "sim/InitCommand.h"
#include "sim/AuditCommand.h"
#include "sim/NotesCommand.h"
#include "sim/PlaylistsCommand.h"
#include "sim/PrefsCommand.h"
#include "sim/ServeCommand.h"
#include "sim/live/LivePhone.h"
#include "sim/live/LiveSettings.h"
#include "sim/live/Records.h"
#include "sim/RunCommand.h"
#include "sim/SettingsCommand.h"
#include "sim/SnapshotCommand.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <thread>

// Declares every subcommand on one CLI11 parser, parses once, then runs the subcommand that was
// parsed. Some options have optional targets, so they are parsed into plain locals and copied over
// only when given; the commands can then tell an absent option from its default. The exit status
// is the chosen command's, or 2 for a bad command line.
int main(int argc, char** argv)
{
    using namespace ombrel::sim;
    CLI::App app{"ombrel: the simulated phone's command"};
    // Exactly one top-level subcommand must appear, so a bare ombrel is a parse error and only one
    // dispatch branch below can apply.
    app.require_subcommand(1);

    InitOptions init;
    // Filled before parsing so that capture_default_str shows this profile as the default in the
    // help.
    init.profile = std::string(kDefaultDeviceProfile);
    std::string passcode;
    CLI::App* initCommand = app.add_subcommand("init", "make a device root");
    initCommand->add_option("--root", init.root, "device root folder (default $XDG_DATA_HOME/ombrel/device)");
    initCommand->add_option("--profile", init.profile, "device profile")->capture_default_str();
    CLI::Option* passcodeOption = initCommand->add_option("--passcode", passcode, "device passcode (digits)");
    initCommand->add_flag("--force", init.force, "write into a folder that is not a device root");
    // Parsed into plain counts first, where the range checks run; init.contacts and init.playlists
    // are set only when the option appears.
    std::size_t contactCount = 0, playlistCount = 0;
    CLI::Option* contactsOption = initCommand->add_option("--contacts", contactCount, "contacts in the address book (default: the demo's)")
                                      ->check(CLI::Range(std::size_t(0), kMostContacts));
    CLI::Option* playlistsOption = initCommand->add_option("--playlists", playlistCount, "playlists in the media library (default: the demo's)")
                                       ->check(CLI::Range(std::size_t(0), kMostPlaylists));
    // Splits one argument on commas, so --accounts facebook,twitter gives two entries.
    initCommand->add_option("--accounts", init.accounts, "social accounts on the device, comma-separated: facebook, twitter (default: none)")
        ->delimiter(',');

    ContactsOptions contacts;
    CLI::App* contactsCommand = app.add_subcommand("contacts", "add people to the address book and list it");
    contactsCommand->add_option("--root", contacts.root, "device root folder");
    contactsCommand->require_subcommand(1);
    CLI::App* contactsAdd = contactsCommand->add_subcommand("add", "add a person");
    contactsAdd->add_option("NAME", contacts.name)->required();
    // expected(1) makes each --number take one value, and TakeAll keeps every repeat: --number 1
    // --number 2 gives both, in order. --email below works the same way.
    contactsAdd->add_option("--number", contacts.numbers, "a phone number (repeat for more)")->expected(1)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    contactsAdd->add_option("--email", contacts.emails, "an e-mail address (repeat for more)")->expected(1)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    contactsAdd->add_flag("--favourite", contacts.favourite, "also add the person to the favourites");
    CLI::App* contactsList = contactsCommand->add_subcommand("list", "list the people and favourites with their record numbers");
    contactsList->add_flag("--json", contacts.json, "print JSON");

    PlaylistsOptions playlists;
    CLI::App* playlistsCommand = app.add_subcommand("playlists", "add playlists to the media library and list them");
    playlistsCommand->add_option("--root", playlists.root, "device root folder");
    playlistsCommand->require_subcommand(1);
    CLI::App* playlistsAdd = playlistsCommand->add_subcommand("add", "add a playlist");
    playlistsAdd->add_option("NAME", playlists.name)->required();
    // capture_default_str shows in the help whatever songs holds before parsing.
    playlistsAdd->add_option("--songs", playlists.songs, "songs in it")->capture_default_str();
    CLI::App* playlistsList = playlistsCommand->add_subcommand("list", "list the playlists in library order");
    playlistsList->add_flag("--json", playlists.json, "print JSON");

    SettingsOptions settings;
    CLI::App* settingsCommand = app.add_subcommand("settings", "show and edit the settings file");
    settingsCommand->add_option("--root", settings.root, "device root folder");
    settingsCommand->require_subcommand(1);
    CLI::App* show = settingsCommand->add_subcommand("show", "print every setting");
    show->add_flag("--json", settings.json, "print JSON");
    CLI::App* get = settingsCommand->add_subcommand("get", "print one setting");
    get->add_option("KEY", settings.key)->required();
    CLI::App* set = settingsCommand->add_subcommand("set", "change one setting");
    set->add_option("KEY", settings.key)->required();
    set->add_option("VALUE", settings.value)->required();
    set->add_option("--type", settings.type, "bool, int, real, string, array or dict (needed for unknown keys, except JSON arrays and dictionaries)");
    CLI::App* remove = settingsCommand->add_subcommand("delete", "remove one setting");
    remove->add_option("KEY", settings.key)->required();

    RunOptions run;
    std::string library;
    CLI::App* runCommand = app.add_subcommand("run", "boot the device and run a scenario; the trace on stdout");
    runCommand->add_option("--root", run.root, "device root folder");
    runCommand->add_option("--seed", run.seed, "seed for what the device draws at random");
    // Parsed into a local so that run.library stays unset unless given; excludes makes --library
    // together with --stock a parse error.
    CLI::Option* libraryOption = runCommand->add_option("--library", library, "the system library (default: ../lib/libOmbrel.so beside the command)");
    CLI::Option* stockOption = runCommand->add_flag("--stock", run.stock, "run the stock phone, without the library");
    libraryOption->excludes(stockOption);
    runCommand->add_option("SCENARIO", run.scenario, "scenario file, or - for standard input")->required();

    DemoOptions demo;
    demo.profile = std::string(kDefaultDeviceProfile);
    CLI::App* demoCommand = app.add_subcommand("demo", "play the demo on a fresh device: frames, a contact sheet and the trace");
    demoCommand->add_option("--root", demo.root, "device root folder (default: a temporary one, removed afterwards)");
    demoCommand->add_option("--profile", demo.profile, "device profile")->capture_default_str();
    demoCommand->add_option("--out", demo.out, "output folder (default: ./ombrel-demo)");

    SnapshotOptions snapshot;
    double at = 0;
    CLI::App* snapshotCommand = app.add_subcommand("snapshot", "run a scenario quietly and write a PNG of the screen");
    snapshotCommand->add_option("--root", snapshot.run.root, "device root folder");
    CLI::Option* atOption = snapshotCommand->add_option("--at", at, "the moment, in seconds of virtual time after boot (default: the end)");
    snapshotCommand->add_option("--seed", snapshot.run.seed, "seed for what the device draws at random");
    snapshotCommand->add_flag("--stock", snapshot.run.stock, "run the stock phone, without the library");
    bool snapshotPrefs = false;
    // The scenario and the PNG land in this one vector. Plain snapshot checks that it holds
    // exactly two words; with --prefs it is read as page titles followed by the file.
    std::vector<std::string> snapshotWords;
    snapshotCommand->add_flag("--prefs", snapshotPrefs, "draw a Settings page instead: PAGE ... FILE, the titles tapped from the first page");
    snapshotCommand->add_option("SCENARIO FILE", snapshotWords, "scenario file (or - for standard input) and the PNG to write")->required();

    PrefsOptions prefs;
    CLI::App* prefsCommand = app.add_subcommand("prefs", "drive the Settings application: show pages, tap, slide, type, mail a bug report");
    prefsCommand->add_option("--root", prefs.root, "device root folder");
    prefsCommand->add_option("--library", prefs.library, "the system library the Settings application loads (default: the built one)");
    prefsCommand->add_flag("--stock", prefs.stock, "start the Settings application without the library");
    prefsCommand->require_subcommand(1);
    // One table drives the prefs verbs: each becomes a subcommand whose positional words go into
    // the shared prefs.words, and verb.words names that positional in the usage text.
    struct PrefsVerb {
        const char* name;
        const char* help;
        const char* words;
    };
    for (const PrefsVerb& verb : { PrefsVerb { "show", "print a page with its rows, kinds and values", "PAGE ..." },
             PrefsVerb { "tap", "tap a row: follow a link, flip a switch, choose an item, press a button", "PAGE ... ROW" },
             PrefsVerb { "slide", "move a slider to a value", "PAGE ... ROW VALUE" },
             PrefsVerb { "type", "type into a text field", "PAGE ... ROW TEXT" },
             PrefsVerb { "bug-report", "compose the bug report and write it as a MIME message", "FILE" } }) {
        CLI::App* sub = prefsCommand->add_subcommand(verb.name, verb.help);
        auto* words = sub->add_option(verb.words, prefs.words, "titles as shown");
        // Every verb but show must have words; show alone may be given none.
        if (std::string(verb.name) != "show")
            words->required();
        if (std::string(verb.name) == "show")
            sub->add_flag("--json", prefs.json, "print the page as one JSON object");
        // The callback runs once its subcommand has been parsed and records the verb. The name is
        // copied into the lambda because verb lasts only one turn of the loop, while prefs
        // outlives the parse.
        sub->callback([&prefs, name = std::string(verb.name)] { prefs.verb = name; });
    }

    NotesOptions notesOptions;
    CLI::App* notesCommand = app.add_subcommand("notes", "list the notes of the Notes store (title, summary, date)");
    notesCommand->add_option("--root", notesOptions.root, "device root folder");
    notesCommand->add_flag("--json", notesOptions.json, "print JSON, with each note's HTML body");

    AuditOptions auditOptions;
    CLI::App* auditCommand = app.add_subcommand("audit", "list what a person without the passcode can do on the locked screen");
    auditCommand->add_option("--root", auditOptions.root, "device root folder");
    auditCommand->add_flag("--json", auditOptions.json, "print JSON");

    FuzzOptions fuzz;
    fuzz.profile = std::string(kDefaultDeviceProfile);
    // hardware_concurrency may report 0 when it cannot tell; max keeps at least one job.
    fuzz.jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    std::string fuzzPasscode;
    CLI::App* fuzzCommand = app.add_subcommand("fuzz", "random sequences on fresh phones, the lock screen's invariants checked after every line");
    fuzzCommand->add_option("--profile", fuzz.profile, "device profile")->capture_default_str();
    CLI::Option* fuzzPasscodeOption = fuzzCommand->add_option("--passcode", fuzzPasscode, "device passcode (digits)");
    fuzzCommand->add_option("--seed", fuzz.seed, "the campaign's seed")->capture_default_str();
    fuzzCommand->add_option("--sequences", fuzz.sequences, "sequences to play")->capture_default_str();
    fuzzCommand->add_option("--max-events", fuzz.maxEvents, "most lines in a sequence (before its ending)")->capture_default_str();
    fuzzCommand->add_option("--jobs", fuzz.jobs, "children at work at once (default: the number of cores)");
    fuzzCommand->add_option("--out", fuzz.out, "folder for the violation scenarios (default: .)");
    fuzzCommand->add_option("--time-limit", fuzz.timeLimit, "real seconds before a child counts as hung")->capture_default_str();
    fuzzCommand->add_option("--settings", fuzz.settings, "a settings file every phone starts from; the sequences change no setting");
    fuzzCommand->add_flag("--list-invariants", fuzz.listInvariants, "print the invariants (number, name, when checked, what holds) and stop");
    fuzzCommand->add_flag("--list-families", fuzz.listFamilies, "print the families of random lines (what each makes, its share of the mix) and stop");

    ServeOptions serve;
    CLI::App* serveCommand = app.add_subcommand("serve", "the phone live in a browser, its settings pane beside it");
    serveCommand->add_option("--root", serve.root, "device root folder (made when it is not a phone yet)");
    serveCommand->add_option("--port", serve.port, "the port to serve on (0: any free one)")->capture_default_str();
    serveCommand->add_option("--profile", serve.profile, "device profile of a phone made here");
    serveCommand->add_option("--listen", serve.listen, "the address to listen on (default: this machine only)")->capture_default_str();
    serveCommand->add_option("--library", serve.library, "the system library the phone loads (default: the built one)");
    serveCommand->add_flag("--stock", serve.stock, "the stock phone, without the library");

    // The live phone's two programs, started by this command itself for the page (not for people).
    live::LivePhoneOptions livePhone;
    // Set by --continued; the live phone then reads one line on kChildIn before anything else.
    bool liveContinued = false;
    // The empty group keeps these two subcommands out of the help listing.
    CLI::App* livePhoneCommand = app.add_subcommand("live-phone", "")->group("");
    livePhoneCommand->add_option("--root", livePhone.root)->required();
    livePhoneCommand->add_option("--library", livePhone.library);
    livePhoneCommand->add_flag("--continued", liveContinued);
    std::string liveSettingsRoot;
    std::optional<std::string> liveSettingsLibrary;
    CLI::App* liveSettingsCommand = app.add_subcommand("live-settings", "")->group("");
    liveSettingsCommand->add_option("--root", liveSettingsRoot)->required();
    liveSettingsCommand->add_option("--library", liveSettingsLibrary);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // app.exit prints the help or the error and returns its status. Asking for help stays 0;
        // any other parse failure becomes 2.
        int status = app.exit(error);
        return status == 0 ? 0 : 2;
    }

    // Since one subcommand is required, the order of these tests matters only for snapshot, whose
    // --prefs case must come before the plain one.
    if (initCommand->parsed()) {
        if (*passcodeOption)
            init.passcode = passcode;
        if (*contactsOption)
            init.contacts = contactCount;
        if (*playlistsOption)
            init.playlists = playlistCount;
        return runInit(init, std::cout, std::cerr);
    }
    if (runCommand->parsed()) {
        if (*libraryOption)
            run.library = library;
        return runRun(run, std::cin, std::cout, std::cerr);
    }
    if (fuzzCommand->parsed()) {
        if (*fuzzPasscodeOption)
            fuzz.passcode = fuzzPasscode;
        return runFuzz(fuzz, std::cout, std::cerr);
    }
    if (demoCommand->parsed())
        return runDemo(demo, std::cout, std::cerr);
    if (serveCommand->parsed())
        return runServe(serve, std::cout, std::cerr);
    if (livePhoneCommand->parsed()) {
        // The continuation line is read before runLivePhone starts. readLine takes it byte by
        // byte, so the commands behind it stay on the descriptor; it yields nothing when the
        // stream ends first.
        if (liveContinued)
            livePhone.continuation = live::readLine(live::kChildIn);
        return live::runLivePhone(livePhone, live::kChildIn, live::kChildOut);
    }
    if (liveSettingsCommand->parsed())
        return live::runLiveSettings(liveSettingsRoot, liveSettingsLibrary, live::kChildIn, live::kChildOut);
    if (prefsCommand->parsed())
        return runPrefs(prefs, std::cout, std::cerr);
    // snapshot --prefs becomes a prefs run with the verb snapshot. The root and --stock carry over
    // and the positional words become page titles and the output file; --at and --seed go unused
    // here.
    if (snapshotCommand->parsed() && snapshotPrefs) {
        prefs.root = snapshot.run.root;
        prefs.stock = snapshot.run.stock;
        prefs.verb = "snapshot";
        prefs.words = snapshotWords;
        return runPrefs(prefs, std::cout, std::cerr);
    }
    if (snapshotCommand->parsed()) {
        // Without --prefs the words must be exactly the scenario and the PNG; any other count is a
        // usage error with the same status 2 as a parse failure.
        if (snapshotWords.size() != 2) {
            std::cerr << "ombrel snapshot: give the scenario and the PNG to write\n";
            return 2;
        }
        snapshot.run.scenario = snapshotWords[0];
        snapshot.file = snapshotWords[1];
        // snapshot.at is set only when --at was given; left unset, it means the end of the
        // scenario, as the help says.
        if (*atOption)
            snapshot.at = at;
        // Standard input goes along for a scenario named -; only the error stream is passed, since
        // the picture goes to the file.
        return runSnapshot(snapshot, std::cin, std::cerr);
    }
    if (contactsCommand->parsed()) {
        // contacts requires one of its two subcommands, so when add was not parsed, list was.
        contacts.verb = contactsAdd->parsed() ? "add" : "list";
        return runContacts(contacts, std::cout, std::cerr);
    }
    if (auditCommand->parsed())
        return runAudit(auditOptions, std::cout, std::cerr);
    if (notesCommand->parsed())
        return runNotes(notesOptions, std::cout, std::cerr);
    if (playlistsCommand->parsed()) {
        playlists.verb = playlistsAdd->parsed() ? "add" : "list";
        return runPlaylists(playlists, std::cout, std::cerr);
    }
    // Every other top-level subcommand has returned by now, so settings is the one parsed. Its
    // required subcommand sets the verb to show, get, set or delete; delete is the name of remove.
    for (CLI::App* verb : {show, get, set, remove}) {
        if (verb->parsed())
            settings.verb = verb->get_name();
    }
    return runSettings(settings, std::cout, std::cerr);
}
