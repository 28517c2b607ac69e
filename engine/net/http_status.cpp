/*
 * Produces the status line reported for a failed HTTP response. httpStatusText trims the received
 * line and returns it as it stands if text follows the second space; otherwise it composes a line
 * from the version found, the numeric code and a small table of reasons.
 */
#include "engine/net/http_status.h"

#include <fmt/format.h>

namespace engine {

namespace {

std::string_view standardReason(long code) {
  switch (code) {
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 413: return "Payload Too Large";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "";
  }
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ')) s.remove_suffix(1);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

}  // namespace

std::string httpStatusText(std::string_view receivedStatusLine, long code) {
  const std::string_view line = trim(receivedStatusLine);
  // "HTTP/1.1 404 Not Found": version, code, reason.
  const size_t firstSpace = line.find(' ');
  // Without a space the whole line counts as the version; an empty one then fails the prefix test
  // below and becomes HTTP/1.1.
  const std::string_view version = firstSpace == std::string_view::npos ? line : line.substr(0, firstSpace);
  if (firstSpace != std::string_view::npos) {
    const size_t secondSpace = line.find(' ', firstSpace + 1);
    // "HTTP/2 404" has no second space once trimmed, so it falls through and comes out as "HTTP/2
    // 404 Not Found".
    if (secondSpace != std::string_view::npos && !trim(line.substr(secondSpace)).empty())
      return std::string(line);
  }
  const std::string_view reason = standardReason(code);
  const std::string_view shownVersion = version.starts_with("HTTP/") ? version : "HTTP/1.1";
  // A code outside the table, such as 418, ends at the number, with no trailing space.
  return reason.empty() ? fmt::format("{} {}", shownVersion, code)
                        : fmt::format("{} {} {}", shownVersion, code, reason);
}

}  // namespace engine
