/*
 * Adapts Dos's out-parameter calls to the Platform's return values and drops the
 * largest-free-block figure Dos reports when it fails.
 */
#include "machine/BiosAndDos.h"

namespace machine {

bool BiosAndDos::DosResizeBlock(std::uint16_t segment, std::uint16_t paragraphs) {
  std::uint16_t largest;
  // largest is filled only for Dos's failure report, and the Platform's bool has no place for it.
  return dosServices_.ResizeBlock(segment, paragraphs, &largest);
}

std::optional<std::uint16_t> BiosAndDos::DosAllocate(std::uint16_t paragraphs) {
  std::uint16_t segment, largest;
  // On failure Dos leaves segment unset, so nothing but the success path reads it.
  if (!dosServices_.Allocate(paragraphs, &segment, &largest)) return std::nullopt;
  return segment;
}

}  // namespace machine
