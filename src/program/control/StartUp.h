#pragma once
// The spine of the program: start-up, the show, shutdown.
#include <cstddef>
#include <cstdint>

namespace control {

// 80 x 22 text cells, character then attribute, for rows 0 to 21.
inline constexpr std::size_t EndScreenSize = 80 * 22 * 2;
extern const std::uint8_t EndScreen[EndScreenSize];

// The program keeps 4B00h paragraphs (300 KB) from its prefix on: code,
// carried data and every fixed buffer of the show.
inline constexpr std::uint16_t KeptParagraphs = 0x4B00;
inline constexpr std::uint8_t EndScreenCursorRow = 22;

inline constexpr const char* ModuleFileName = "korvo2.mod";
inline constexpr const char* FileNotFoundMessage = "    File or path not found!$";
inline constexpr const char* NotEnoughMemoryMessage = "    Not enough memory!$";
// A failed load ends with DOS's own error numbers, so that a script can tell.
inline constexpr std::uint8_t FileNotFoundExit = 2;
inline constexpr std::uint8_t NotEnoughMemoryExit = 8;

// The program as DOS starts it. Ends through DOS.
void RunInvitation();
// After a failed LoadModule: DOS prints why; returns the exit code that says it.
std::uint8_t ReportLoadFailure();
// Shutdown's last screen: the EndScreen on rows 0 to 21, the cursor below it.
void ShowEndScreen();

}  // namespace control
