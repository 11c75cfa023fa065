#pragma once
// Driver names as the database holds them: Windows-1250, at most 19 bytes, and unique
// under the driver window's own comparison, where a duplicate would hide a driver.

#include "core/StrictNumber.h" // TrimBlanks, for the names sources give

#include <string>
#include <string_view>

inline constexpr std::size_t maxNameBytes = 19;

/// UTF-8 to Windows-1250. A character the code page lacks takes its closest form there:
/// an ohm sign becomes "Ohm", a letter with an accent the code page lacks the bare letter
/// (NFKD without the marks); what has no such form (and a zero byte) becomes a question
/// mark. `replaced` tells whether any question mark was put in, `mapped` (if given)
/// whether any character took another form.
std::string ToAnsiReplacing(std::string_view utf8, bool& replaced, bool* mapped = nullptr);

/// The UTF-8 text with every control character (C0, DEL, C1) replaced by a blank;
/// `blanked` tells whether any was.
std::string BlankControls(std::string_view utf8, bool& blanked);

/// "VENDOR MODEL" (or the one part a source gives) in at most 19 bytes. A longer name
/// keeps what tells drivers apart, the model's start and its impedance or voice-coil
/// suffix, and gives up the vendor first: its first word, then its first letters. A model
/// still too long loses its spaces, then the part between its start and that suffix (or
/// its end), marked by a tilde.
std::string FitName(std::string_view vendor, std::string_view model);

/// The length of the end of a name (Windows-1250) that marks the driver's impedance or
/// voice-coil variant ("(4-ohm)", "(2Ohm)", "8 Ohm", "4R", "/4", "-8", "D4", "-SVC2"), 0
/// where none does: the longest end that is, letter case aside, of the form
///   (\([^()]*\d[^()]*\)|[-/_ ]?\d+([.,]\d+)?\s*-?(ohms?|r)|[/-]\d{1,2}|[-_ ]?(dvc|svc|d|s)\d{1,2})$
/// with \d the ASCII digits, \s the ASCII blanks (tab to carriage return, space), and $
/// the end of the text or a line feed that ends it.
std::size_t ImpedanceSuffixLength(std::string_view text);

/// The name with the suffix (of fewer than 19 bytes) at its end, cut so that the whole
/// fits into 19 bytes.
std::string WithSuffix(std::string_view name, std::string_view suffix);
/// The name with "~N" at its end, cut so that the whole fits into 19 bytes.
std::string NumberedName(std::string_view name, int number);
