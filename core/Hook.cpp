/*
 * Installs one hook-table entry into a host class, or into its metaclass for class methods. An Add
 * entry is simply added. A Replace entry must match the existing method's signature. It is then
 * added as an override or exchanged in, and its slot is filled. The outcome is returned for the
 * installation report.
 */
#include "core/Hook.h"
#include <cstdio>

namespace ombrel {

namespace {

HookOutcome installReplacement(runtime::Class* cls, const HookEntry& e)
{
    Sel sel(e.selector);
    runtime::Method* found = runtime::getInstanceMethod(cls, sel);
    if (!found)
        return HookOutcome::MissingMethod;
    if (!(found->signature == e.imp.signature)) {
        std::fprintf(stderr, "Ombrel: %s %s has another type than its replacement; left alone\n", e.className, e.selector);
        return HookOutcome::WrongSignature;
    }
    // Superclass and super fallback are set before addMethod, so an added override already finds
    // its fallback in the slot.
    e.slot->superclass = cls->superclass();
    e.slot->previous = e.fallback.imp;
    if (runtime::addMethod(cls, sel, e.imp))
        return HookOutcome::AddedOverride;
    // addMethod refused, so the class has its own method. Its implementation is swapped, and the
    // slot takes the one setImplementation answers as replaced.
    runtime::Method* own = cls->ownMethod(sel);
    e.slot->previous = own->imp;
    e.slot->previous = runtime::setImplementation(own, e.imp);
    return HookOutcome::Exchanged;
}

} // namespace

HookRecord install(const HookEntry& e)
{
    HookRecord record { e.className, e.selector, e.kind, HookOutcome::MissingClass };
    runtime::Class* cls = runtime::lookUpClass(e.className);
    if (cls && e.classMethod)
        cls = cls->metaclass();
    if (!cls)
        return record;
    if (e.kind == HookEntry::Kind::Replace)
        record.outcome = installReplacement(cls, e);
    else
        record.outcome = runtime::addMethod(cls, Sel(e.selector), e.imp) ? HookOutcome::Added : HookOutcome::KeptHost;
    return record;
}

} // namespace ombrel
