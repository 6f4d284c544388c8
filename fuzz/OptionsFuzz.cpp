// The command lines of invite and gusplay, the key script and the frame list
// from arbitrary text: words split at NUL bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/FrameList.h"
#include "cli/KeyScript.h"
#include "gusplay/GusplayOptions.h"
#include "invite/InviteOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> words;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
    words.push_back(text.substr(start, end - start));
  words.push_back(text.substr(start));
  std::string error;
  (void)app::ParseInviteOptions(words, &error);
  (void)app::ParseGusplayOptions(words, &error);
  (void)host::ParseKeyScript(text, &error);
  (void)host::FrameList::Parse(text);
  (void)host::ParseSeconds(text);
  return 0;
}
