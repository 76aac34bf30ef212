/*
 * Defines the plug-in's exported C log function, which forwards its variadic arguments to the
 * shared diagnostic log writer.
 */
#include "plugins/skeleton/PluginLog.h"

extern "C" void pLog(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    ombrel::appendFormattedLogEntry(format, arguments);
    va_end(arguments);
}
