#pragma once
// Expat reads UTF-8, UTF-16, ISO-8859-1 and US-ASCII by itself; a driver file saved on a
// desktop in its own code page (windows-1250, ISO-8859-2, ...) names that in its XML
// declaration, and ICU knows the characters of every such code page.

#include <expat.h>

/// For expat's handler of an encoding it does not know: fills its byte table from ICU's
/// converter of that name when the encoding has one byte per character; false for names
/// ICU does not know and for encodings of several bytes or with shift states. A byte the
/// code page leaves undefined makes the document ill-formed.
bool SingleByteEncoding(const XML_Char* name, XML_Encoding& info);
