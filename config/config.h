// KOB.CFG and the ConfigBlock: the 1200-byte image of the file, filled with the built-in
// defaults and then, when the driver finds the file, from it. Every part of the program
// reads its settings from gConfig field by field through the named fields below.
//
// gConfig is owned by this file: LoadConfig writes it once at start-up. Afterwards only
// these in-memory changes are made, never written back: the screen lines (options /25,
// /43, /50 and the hand-over), the list, help and highlight colours (monochrome display),
// the three list formats and the print line length (Browser), the launcher switch
// (around one Browser action) and an out-of-range date order (Browser).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr size_t kConfigSize = 1200;
constexpr const char* kConfigFileName = "KOB.CFG";
constexpr const char* kConfigMagic = "KOB-CONFIG";

// The file image, byte for byte; fields are read little-endian at their offsets.
struct ConfigBlock {
  uint8_t bytes[kConfigSize];
};

// A 16-bit signed little-endian word.
struct ConfigWordField {
  uint16_t offset;
};
// A NUL-terminated text inside a field of `size` bytes; bytes after the NUL are ignored.
struct ConfigTextField {
  uint16_t offset;
  uint16_t size;
};

inline constexpr ConfigTextField kCfgMagic{0, 11};
inline constexpr ConfigTextField kCfgProgramName{11, 80};  // not read by the program
inline constexpr ConfigTextField kCfgTextSearcher{91, 80};
inline constexpr ConfigTextField kCfgLister{171, 80};
inline constexpr ConfigTextField kCfgEditor{251, 80};
inline constexpr ConfigTextField kCfgWordProcessor{331, 80};
inline constexpr ConfigTextField kCfgArchiveShell{411, 80};
inline constexpr ConfigWordField kCfgAlwaysCurrentDrive{491};
inline constexpr ConfigWordField kCfgNetworkDrives{493};
inline constexpr ConfigWordField kCfgScreenLines{495};  // 25, 43, 50; 0 keeps
inline constexpr ConfigWordField kCfgLauncher{497};     // 0: through COMMAND.COM
inline constexpr ConfigWordField kCfgPauseAfterCommand{499};
inline constexpr ConfigWordField kCfgListView{518};  // 1 columns, 0 full paths
inline constexpr ConfigWordField kCfgMaxFiles{549};
inline constexpr ConfigWordField kCfgMaxDirectories{551};
inline constexpr ConfigWordField kCfgEnterAction{553};  // 0 none ... 4 list the file
inline constexpr ConfigWordField kCfgListColour{555};
inline constexpr ConfigWordField kCfgColourAttribute{557};  // bright-background test only
inline constexpr ConfigWordField kCfgHelpColour{559};
inline constexpr ConfigTextField kCfgExcludedDrives{927, 15};
inline constexpr ConfigWordField kCfgHighlightColour{947};
inline constexpr ConfigWordField kCfgFrameTextColour{949};
inline constexpr ConfigWordField kCfgMenuColour{951};
inline constexpr ConfigWordField kCfgMenuHighlightColour{953};
inline constexpr ConfigWordField kCfgBatchConfirmation{955};
inline constexpr ConfigTextField kCfgListFormat{957, 70};
inline constexpr ConfigTextField kCfgPrintLine1Format{1027, 70};
inline constexpr ConfigTextField kCfgPrintLine2Format{1097, 70};
inline constexpr ConfigWordField kCfgPrintLineLength{1167};   // 80 to 132
inline constexpr ConfigTextField kCfgSortKey{1171, 2};        // N, E, D, S, P or T
inline constexpr ConfigTextField kCfgSortDirection{1173, 2};  // A or D
inline constexpr ConfigWordField kCfgCdromDrives{1175};
inline constexpr ConfigWordField kCfgDateOrder{1177};  // 0 m-d-y, 1 d-m-y, 2 y-m-d
inline constexpr ConfigTextField kCfgSecondMagic{1189, 11};

// The three smart-launch associations (index 0 to 2): a list of extensions with their
// dots (".TXT.DOC") and the command that opens them.
constexpr int kCfgAssociations = 3;
constexpr ConfigTextField CfgAssociationExtensions(int index) {
  return {static_cast<uint16_t>(561 + 122 * index), 41};
}
constexpr ConfigTextField CfgAssociationCommand(int index) {
  return {static_cast<uint16_t>(561 + 122 * index + 41), 81};
}

extern ConfigBlock gConfig;

// Fills the block with the built-in defaults (the reserved bytes included).
void SetConfigDefaults(ConfigBlock* block);

int ConfigWord(const ConfigBlock& block, ConfigWordField field);
void SetConfigWord(ConfigBlock* block, ConfigWordField field, int value);
// The text up to its NUL, or the whole field when it holds none.
std::string ConfigText(const ConfigBlock& block, ConfigTextField field);
// Stores the text with its NUL and clears the rest of the field; false (and nothing
// changed) when the text and its NUL do not fit.
bool SetConfigText(ConfigBlock* block, ConfigTextField field, std::string_view text);

// The same, on the program's gConfig.
inline int ConfigWord(ConfigWordField field) {
  return ConfigWord(gConfig, field);
}
inline void SetConfigWord(ConfigWordField field, int value) {
  SetConfigWord(&gConfig, field, value);
}
inline std::string ConfigText(ConfigTextField field) {
  return ConfigText(gConfig, field);
}
inline bool SetConfigText(ConfigTextField field, std::string_view text) {
  return SetConfigText(&gConfig, field, text);
}

// True when both magic texts read "KOB-CONFIG".
bool ConfigMagicValid(const ConfigBlock& block);

// Looks for KOB.CFG in the current directory, then in each directory of the DOS PATH in
// order; stores the DOS path it found ("KOB.CFG" for the current directory).
bool FindConfigFile(std::string* path);

// Fills gConfig from the file at the DOS path. A file shorter than 1200 bytes replaces
// the beginning of the defaults and is not checked further. Returns 0, or 1 after the
// console messages when the file cannot be read or either magic is wrong: the program
// then ends with exit code 1.
int LoadConfig(const char* path);
// True once LoadConfig has taken a file: without one the built-in configuration is in
// force, whose tables have no fixed limit.
bool ConfigFileLoaded();
