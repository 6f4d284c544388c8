// Makes assets/pages.bin: 12 pages of 10 lines of 20 characters, no
// separators, from the readable pages.txt.
//
//   make_pages pages.txt OUTPUT
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The output is 12 * 10 * 20 = 2400 bytes, page after page, line after line.
constexpr int Pages = 12, Lines = 10, Columns = 20;
// Characters the font draws; any other shows as a blank.
const std::string Drawn = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!\"#&'(),-./:=@ ";

// Lines the program's behaviour refers to: they must read exactly so.
struct FixedLine {
  int page, line;
  const char* text;
};
// Compared after padding, so each text must be the full 20 characters, spaces included.
constexpr FixedLine FixedLines[] = {
    {0, 9, "   use arrow keys   "}, {11, 7, " ..  now looping .. "}, {11, 9, "  press ESC to quit "}};

int Fail(const std::string& message) {
  std::fprintf(stderr, "make_pages: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_pages pages.txt OUTPUT\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) return Fail(std::string("cannot read ") + argv[1]);
  std::vector<std::vector<std::string>> pages;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    // A line starting with # is skipped as a comment, although # is a drawable character.
    if (line.rfind("#", 0) == 0) continue;
    if (line.rfind("== page ", 0) == 0) {
      // Page headers must count up from 0 with no gap or repeat.
      if (line != "== page " + std::to_string(pages.size()))
        return Fail("line " + std::to_string(number) + ": expected page " + std::to_string(pages.size()));
      pages.emplace_back();
      continue;
    }
    if (pages.empty()) return Fail("line " + std::to_string(number) + ": text before '== page 0'");
    if (line.size() > Columns) return Fail("line " + std::to_string(number) + " is longer than 20 characters: " + line);
    if (line.find_first_not_of(Drawn) != std::string::npos)
      return Fail("line " + std::to_string(number) + " holds a character without a glyph: " + line);
    // An eleventh line on a page fails; an empty line counts as a line.
    if (pages.back().size() == Lines) return Fail("line " + std::to_string(number) + ": a page has ten lines");
    pages.back().push_back(line + std::string(Columns - line.size(), ' '));
  }
  if (pages.size() != Pages) return Fail("there must be 12 pages");
  // Pages with fewer than ten lines get blank 20-space lines at the bottom.
  for (auto& page : pages) page.resize(Lines, std::string(Columns, ' '));
  for (const FixedLine& fixed : FixedLines)
    if (pages[static_cast<std::size_t>(fixed.page)][static_cast<std::size_t>(fixed.line)] != fixed.text)
      return Fail("line " + std::to_string(fixed.line) + " of page " + std::to_string(fixed.page) + " must read \"" +
                  fixed.text + "\"");

  std::ofstream out(argv[2], std::ios::binary);
  for (const auto& page : pages)
    for (const auto& text : page) out << text;
  // A failed open and a failed write both leave the stream failed, so one check covers both.
  if (!out) return Fail(std::string("cannot write ") + argv[2]);
  return 0;
}
