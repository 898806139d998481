// Text that other programs or files gave us (a window's WM_CLASS or app_id, a
// line of Follow.ini), made safe to print on a terminal or into the journal.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

// `text` with every control character written as \xNN: the C0 controls, DEL,
// and the C1 controls in their UTF-8 form (0xC2 0x80 to 0xC2 0x9F), which
// terminals take as commands. Everything else stays as it is.
std::string Printable(std::string_view text);

// Printable(text) between single quotes, for messages that name it.
std::string PrintableQuoted(std::string_view text);

}  // namespace orvane
