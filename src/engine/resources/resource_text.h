#pragma once
// Helpers shared by the resource loader's sources (not part of the public interface).
#include <string>
#include <string_view>

namespace engine {

// `text` made safe for one log line: control bytes become '?', and long text is cut.
std::string PrintableText(std::string_view text);

}  // namespace engine
