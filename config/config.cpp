/*
 * Builds the built-in configuration at compile time and reads and writes fields of a ConfigBlock
 * as little-endian words and NUL-terminated texts. PutWord and PutText are constexpr so that
 * DefaultConfigBlock can run as a constant expression. Its result, kDefaults, is copied into
 * gConfig and by SetConfigDefaults. The public setters refuse a text that does not fit, whereas
 * the default builder's PutText cuts it short.
 */
#include "config/config.h"

#include <cstring>

namespace {

// Low byte first, then high: 32767 is stored as FF 7F, and -1 as FF FF, since the masks take the
// two's-complement bits.
constexpr void PutWord(ConfigBlock* block, ConfigWordField field, int value) {
  block->bytes[field.offset] = static_cast<uint8_t>(value & 0xFF);
  block->bytes[field.offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// Clears the whole field, then copies at most size-1 characters, so a default longer than its
// field is cut short and still ends in a NUL.
constexpr void PutText(ConfigBlock* block, ConfigTextField field, const char* text) {
  for (uint16_t i = 0; i < field.size; ++i) block->bytes[field.offset + i] = 0;
  for (uint16_t i = 0; text[i] != '\0' && i + 1 < field.size; ++i) {
    block->bytes[field.offset + i] = static_cast<uint8_t>(text[i]);
  }
}

// The built-in defaults; constant so that gConfig holds them before any code runs.
constexpr ConfigBlock DefaultConfigBlock() {
  // The braces zero-fill, so every byte not set below starts at 0 and every text field without a
  // default reads empty.
  ConfigBlock block{};
  PutText(&block, kCfgMagic, kConfigMagic);
  PutText(&block, kCfgProgramName, "KOB.EXE");
  PutText(&block, kCfgTextSearcher, "ZIDID.COM");
  PutText(&block, kCfgLister, "BRZ.COM");
  PutText(&block, kCfgEditor, "q.exe");
  PutText(&block, kCfgArchiveShell, "SHEZ.EXE");
  PutWord(&block, kCfgLauncher, 1);
  PutWord(&block, kCfgPauseAfterCommand, 1);
  block.bytes[516] = 1;  // inside the reserved bytes 501-517
  PutWord(&block, kCfgListView, 1);
  // Memory is plentiful on this machine: the tables take the largest limits a word holds.
  PutWord(&block, kCfgMaxFiles, 32767);
  PutWord(&block, kCfgMaxDirectories, 32767);
  PutWord(&block, kCfgEnterAction, 4);
  PutWord(&block, kCfgListColour, 0x1F);
  PutWord(&block, kCfgColourAttribute, 0x78);
  PutWord(&block, kCfgHelpColour, 0x3F);
  PutWord(&block, kCfgHighlightColour, 0x0F);
  PutWord(&block, kCfgFrameTextColour, 0x2F);
  PutWord(&block, kCfgMenuColour, 0x5F);
  PutWord(&block, kCfgMenuHighlightColour, 0x4F);
  PutWord(&block, kCfgBatchConfirmation, 1);
  PutText(&block, kCfgListFormat, "$SZ $DT $TI $AT $CN");
  PutText(&block, kCfgPrintLine1Format, "$CN");
  PutText(&block, kCfgPrintLine2Format, "$SZ $DT $TI $AT");
  PutWord(&block, kCfgPrintLineLength, 80);
  PutText(&block, kCfgSortKey, "E");
  PutText(&block, kCfgSortDirection, "D");
  PutText(&block, kCfgSecondMagic, kConfigMagic);
  return block;
}

// Computed once at compile time; gConfig and SetConfigDefaults both copy this one image.
constexpr ConfigBlock kDefaults = DefaultConfigBlock();

}  // namespace

ConfigBlock gConfig = kDefaults;

void SetConfigDefaults(ConfigBlock* block) {
  *block = kDefaults;
}

int ConfigWord(const ConfigBlock& block, ConfigWordField field) {
  const uint16_t raw =
      static_cast<uint16_t>(block.bytes[field.offset] | (block.bytes[field.offset + 1] << 8));
  // The cast to int16_t sign-extends: bytes FF FF read -1 and 00 80 read -32768, while 0 to 32767
  // come back as stored.
  return static_cast<int16_t>(raw);
}

void SetConfigWord(ConfigBlock* block, ConfigWordField field, int value) {
  PutWord(block, field, value);
}

std::string ConfigText(const ConfigBlock& block, ConfigTextField field) {
  const char* start = reinterpret_cast<const char*>(block.bytes + field.offset);
  // Stopping at size means a field with no NUL yields all its bytes instead of running into the
  // next field.
  size_t length = 0;
  while (length < field.size && start[length] != '\0') ++length;
  return std::string(start, length);
}

bool SetConfigText(ConfigBlock* block, ConfigTextField field, std::string_view text) {
  // The NUL must fit too, so an 80-byte field takes at most 79 characters. An embedded NUL is
  // refused because it would cut the stored text short. Nothing is written until both checks pass.
  if (text.size() + 1 > field.size || text.find('\0') != std::string_view::npos) return false;
  // Clearing first leaves no bytes of a longer earlier value behind the new NUL.
  std::memset(block->bytes + field.offset, 0, field.size);
  std::memcpy(block->bytes + field.offset, text.data(), text.size());
  return true;
}

// Both copies must match, and ConfigText stops at each NUL, so bytes after it in either field are
// not compared.
bool ConfigMagicValid(const ConfigBlock& block) {
  return ConfigText(block, kCfgMagic) == kConfigMagic &&
         ConfigText(block, kCfgSecondMagic) == kConfigMagic;
}
