#pragma once
// Each plug-in carries the log writer `pLog`, which writes to the diagnostic log exactly as the
// library's `dLog` does.

#include "settings/DiagnosticLog.h"

extern "C" OMBREL_EXPORT void pLog(const char* format, ...);
