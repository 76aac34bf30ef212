#include "plugins/skeleton/PluginLog.h"
#include "platform/foundation/Format.h"
#include <cstdarg>

extern "C" void pLog(const char* format, ...)
{
    if (!format)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::string entry = "\n" + foundation::formatV(format, arguments);
    va_end(arguments);
    ombrel::appendLogEntry(entry);
}
