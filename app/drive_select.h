// Drive selection: the list of drives that patterns without a drive letter search, built
// once at start-up. The driver calls BuildDriveList after ReadArguments and, once the
// tables are allocated, RemoveExcluded before printing the final list.
#pragma once

#include <string>

// Survey classes, as bits of a request mask.
enum : unsigned {
  kSurveyRemovable = 0x01,
  kSurveyLocal = 0x02,
  kSurveyLocalOneFat = 0x04,
  kSurveyCdrom = 0x08,
  kSurveyNetwork = 0x10,
  kSurveySubstituted = 0x20,
};

// What the configuration and the environment supply.
struct DriveSettings {
  bool currentDriveAlways = false;  // search the current drive, adding KO and argument drives
  bool cdromDrives = false;         // the configuration's CD-ROM switch
  std::string excludedDrives;       // letters never searched, compared exactly
  std::string koDrives;             // the KO variable's value; empty when not set
  bool koSet = false;
  char currentDrive = 'C';
};

// Every mapped drive from A to Z whose class is in the mask, in letter order.
std::string SurveyDrives(unsigned mask);
// Appends each letter of letters that list does not hold yet.
void AddMissing(std::string* list, const std::string& letters);
// Removes every letter the exclusion list holds.
void RemoveExcluded(std::string* list, const std::string& excluded);

// The drive list from the options (gSearchOptions), the settings and the survey, with the
// console messages of the survey; upper case, not yet shortened by the exclusions.
std::string BuildDriveList(const DriveSettings& settings);
