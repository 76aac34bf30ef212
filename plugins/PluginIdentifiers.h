#pragma once
// The identifiers of the delivered side-view plug-ins, as their `identifier` answers them and as the
// settings file stores a side's choice ("kLeftView", "kRightView"). Spelled once so the tools that
// choose a panel (benchmarks, the fuzzer, the demo) name the same plug-in the bundle answers.

namespace plugins {

inline constexpr const char* kContactsIdentifier = "vellumdrift274615-com.qx.contacts-imsosupercool";
inline constexpr const char* kPlaylistsIdentifier = "vellumdrift274615-com.qx.playlists-imsosupercool";

} // namespace plugins
