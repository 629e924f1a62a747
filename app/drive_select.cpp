/*
 * Builds the upper-case list of drive letters a search walks, from the drive settings,
 * gSearchOptions and a survey of drives A to Z. BuildDriveList first picks a base list, then
 * appends the CD-ROM and network drives that SurveyDrives finds, through AddMissing. AddMissing
 * keeps each letter once, in the order it was first seen. The command-line drives must already be
 * read into gSearchOptions before BuildDriveList runs.
 */
#include "app/drive_select.h"

#include "platform/ascii.h"
#include "platform/console.h"
#include "platform/drives.h"
#include "search/options.h"

namespace {

// kNone gives 0, which matches no mask; a RAM drive counts as kSurveyLocalOneFat.
unsigned SurveyBit(DriveClass kind) {
  switch (kind) {
    case DriveClass::kRemovable:
      return kSurveyRemovable;
    case DriveClass::kLocal:
      return kSurveyLocal;
    case DriveClass::kRam:
      return kSurveyLocalOneFat;
    case DriveClass::kCdrom:
      return kSurveyCdrom;
    case DriveClass::kNetwork:
      return kSurveyNetwork;
    case DriveClass::kSubst:
      return kSurveySubstituted;
    case DriveClass::kNone:
      break;
  }
  return 0;
}

}  // namespace

std::string SurveyDrives(unsigned mask) {
  std::string letters;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    // A letter is kept when its class bit is in the mask: kSurveyLocal keeps only the local
    // drives.
    if (SurveyBit(GetDriveClass(letter)) & mask) letters.push_back(letter);
  }
  return letters;
}

// Appends in order, so list "CD" with letters "DE" becomes "CDE". The test is case-sensitive, so
// lower-case letters can repeat upper-case ones until the list is upper-cased.
void AddMissing(std::string* list, const std::string& letters) {
  for (char c : letters) {
    if (list->find(c) == std::string::npos) list->push_back(c);
  }
}

// The letters that survive keep their order.
void RemoveExcluded(std::string* list, const std::string& excluded) {
  std::string kept;
  for (char c : *list) {
    if (excluded.find(c) == std::string::npos) kept.push_back(c);
  }
  *list = kept;
}

std::string BuildDriveList(const DriveSettings& settings) {
  const SearchOptions& o = gSearchOptions;
  std::string list;
  // The current drive comes first, then the configured drives and the command-line drives, without
  // repeats.
  if (settings.currentDriveAlways) {
    list = std::string(1, settings.currentDrive);
    AddMissing(&list, settings.koDrives);
    AddMissing(&list, o.commandLineDrives);
  } else if (!o.commandLineDrives.empty()) {
    list = o.commandLineDrives;
  } else if (settings.koSet) {
    list = settings.koDrives;
  } else {
    ConsoleWrite("Searching for local drives.");
    list = SurveyDrives(kSurveyLocal);
    // none (a drive map with no usable entry): the current drive is searched below
    ConsoleWrite(list.empty() ? std::string("None found.\n") : "Found " + list + "\n");
  }
  if (settings.cdromDrives || o.cdromDrives) {
    ConsoleWrite("Searching for CDROMS.");
    const std::string found = SurveyDrives(kSurveyCdrom);
    if (!found.empty()) {
      ConsoleWrite(" Found " + found + "\n");
      AddMissing(&list, found);
    } else {
      ConsoleWrite(" None Found.\n");
    }
  }
  // /N overrides the network switch, whether it came from the configuration or from /LN.
  if (!o.networkNever && o.networkDrives) {
    ConsoleWrite("Searching for network drive(s). ");
    const std::string found = SurveyDrives(kSurveyNetwork);
    if (!found.empty()) {
      AddMissing(&list, found);
      ConsoleWrite("Found " + found + ".\n");
    } else {
      ConsoleWrite("None found.\n");
    }
  }
  if (!settings.excludedDrives.empty()) {
    ConsoleWrite("Excluded drives=[" + settings.excludedDrives + "]\n");
  }
  // When no drive was given or found, the current drive is searched.
  if (list.empty()) list = std::string(1, settings.currentDrive);
  AsciiUpperInPlace(&list);
  return list;
}
