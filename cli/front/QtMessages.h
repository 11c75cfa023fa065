#pragma once
// Qt's own messages, for the programs that draw with Qt: the one file of the front that
// stands on Qt.

namespace front {

/// Qt's own remarks (about the invisible screen it draws on, fonts it looked for) are nothing
/// the user can act on: only its critical and fatal messages are said, under the program's
/// name, on standard error.
void QuietQtMessages(const char* program);

} // namespace front
