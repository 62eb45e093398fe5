#pragma once
// TProjectInterface: the description of the current course project (identifier, titles,
// product code, languages, unit tree, options), read from the project table "_PRJ.ADB" of
// the archive set, and the rule for the language application texts are shown in.
//
// Load reads the table's current row (the first after opening) whatever identifier it is
// given. A missing required column raises the table's "Field %s does not exist!" and no
// project is installed.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/base/constants.h"
#include "framework/interfaces/base_interface.h"
#include "framework/interfaces/unit_list.h"

struct TProjectInfo {
  int32_t ID = 0;
  WideString Title;
  WideString Series;  // empty when the column is missing
  AnsiString ProductCode;
  int32_t CourseLanguage = 0;
  AnsiString VideoStill;
  AnsiString TranslationLanguages;  // comma-separated language numbers
  WideString Version;               // empty when the column is missing
  int32_t Release = 0;              // 0 when the column is missing
  WideString Copyright;             // empty when the column is missing
  int32_t AncestorID = 0;           // 0 when the column is missing
};

struct TProjectData {
  TProjectInfo Info;
  TUnitList Course;
  TPropertyList Options;
  // Attribute texts of the unit tree and the options that could not be read.
  std::vector<AnsiString> Problems;
  // Texts the reader leaves empty; kept for the application to fill.
  WideString Extra1, Extra2, Extra3;
};

class TProjectInterface : public TBaseInterface {
 public:
  TProjectInterface();
  ~TProjectInterface() override;

  void Open(bool OnlyIfPresent) override;
  void Load(int32_t ProjectID, bool Notify) override;
  void Unload(bool Notify) override;
  void Reload(bool Notify) override;
  void* FindRecord(int32_t Key) override;
  void DisposeRecord(void* Record) override;
  int CompareRecords(const void* A, const void* B) const override;

  // A new project from the table's current row.
  std::unique_ptr<TProjectData> ReadProjectData();
  static void FreeProjectData(std::unique_ptr<TProjectData>& Data) { Data.reset(); }
  int32_t GetProjectID() const { return project_ ? project_->Info.ID : 0; }
  int32_t GetCourseLanguage() const { return project_ ? project_->Info.CourseLanguage : 0; }
  // The current language: the course language when forced, else the language chosen,
  // else the project's first translation language (0 without a project).
  TLanguage GetLanguage() const;
  const TProjectData* Project() const { return project_.get(); }

  TLanguage SelectedLanguage = NoLanguage;
  bool ForceCourseLanguage = false;

 private:
  std::unique_ptr<TProjectData> project_;
};

// The program's project interface, between ProjectInterfaceStartup and
// ProjectInterfaceShutdown; nullptr otherwise.
TProjectInterface* ProjectInterface();
void ProjectInterfaceStartup();
void ProjectInterfaceShutdown();
