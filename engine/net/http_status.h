#pragma once
// Status lines for HTTP error texts.
#include <string>
#include <string_view>

namespace engine {

// "HTTP/1.1 404 Not Found" from what the server sent: its own status line when
// it carries a reason phrase, else one built from the version, the code and the
// standard reason (HTTP/2 sends no reason phrase).
std::string httpStatusText(std::string_view receivedStatusLine, long code);

}  // namespace engine
