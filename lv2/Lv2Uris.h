// The URIs this plug-in defines.
#pragma once

inline constexpr const char* kPluginUri = "urn:dualfilter:dualfilter";
// The state property: the bank as the VST 2 build's effGetChunk gives it.
inline constexpr const char* kBankStateUri = "urn:dualfilter:bank";
// The panel, an X11 UI in its own library.
inline constexpr const char* kUiUri = "urn:dualfilter:dualfilter#ui";
