/*
 * Keeps the program's one project interface and fills it from the project table. Open selects the
 * table, Load and Reload replace the held TProjectData with one built from the current row by
 * ReadProjectData, and Unload drops it. Each of these three sends kNotifyProjectChanged when asked
 * to. GetLanguage derives its answer from the held data together with SelectedLanguage and
 * ForceCourseLanguage.
 */
#include "framework/interfaces/project_interface.h"

#include "framework/archives/baggage.h"
#include "framework/base/fileutils.h"
#include "framework/interfaces/framework_globals.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr char16_t kProjectTable[] = u"_PRJ.ADB";

std::unique_ptr<TProjectInterface>& GlobalProjectInterface() {
  static std::unique_ptr<TProjectInterface> instance;
  return instance;
}

}  // namespace

TProjectInterface* ProjectInterface() { return GlobalProjectInterface().get(); }
void ProjectInterfaceStartup() { GlobalProjectInterface() = std::make_unique<TProjectInterface>(); }
void ProjectInterfaceShutdown() { GlobalProjectInterface().reset(); }

TProjectInterface::TProjectInterface() : TBaseInterface("TProjectInterface") {}

// Called here because virtual calls made in the base destructor no longer reach this class's
// DisposeRecord.
TProjectInterface::~TProjectInterface() { ReleaseRecords(); }

void TProjectInterface::Open(bool OnlyIfPresent) {
  TBaseInterface::Open(OnlyIfPresent);
  Table().SetTableName(kProjectTable);
  // With OnlyIfPresent set, a missing table stays closed; Load then finds it inactive and returns
  // without reading.
  if (!OnlyIfPresent || Baggage().ItemExists(kProjectTable)) Table().Open();
}

std::unique_ptr<TProjectData> TProjectInterface::ReadProjectData() {
  TATable& table = Table();
  auto data = std::make_unique<TProjectData>();
  TProjectInfo& info = data->Info;
  // FieldByName is used for required columns and FindField for optional ones; a null result there
  // leaves the TProjectInfo default in place.
  info.ID = table.FieldByName("ID")->GetAsInteger();
  info.Title = table.FieldByName("TITLE")->GetAsWideString();
  if (TAField* f = table.FindField("SERIES")) info.Series = f->GetAsWideString();
  info.ProductCode = table.FieldByName("PRODUCTCODE")->GetAsString();
  info.CourseLanguage = table.FieldByName("COURSELANGUAGE")->GetAsInteger();
  info.VideoStill = table.FieldByName("VIDEOSTILL")->GetAsString();
  if (TAField* f = table.FindField("TRANSLATIONLANGUAGES")) {
    info.TranslationLanguages = f->GetAsString();
  } else {
    // A single language number becomes a list of one, so 7 is stored as "7" and GetLanguage needs
    // no second case.
    info.TranslationLanguages = IntToStr(table.FieldByName("TRANSLATIONLANGUAGE")->GetAsInteger());
  }
  if (TAField* f = table.FindField("VERSION")) info.Version = f->GetAsWideString();
  if (TAField* f = table.FindField("RELEASE")) info.Release = f->GetAsInteger();
  if (TAField* f = table.FindField("COPYRIGHT")) info.Copyright = f->GetAsWideString();
  if (TAField* f = table.FindField("ANCESTORID")) info.AncestorID = f->GetAsInteger();

  TStream* course = table.FieldByName("COURSE")->GetAsBlobStream();
  const AnsiString options = table.FieldByName("OPTIONS")->GetAsString();
  if (course != nullptr) {
    // Rewound so that the read does not depend on where the stream was left.
    course->Seek(0, soBeginning);
    data->Course.LoadFromStream(*course);
    // This assignment replaces the list, so it must come before the option problems are appended
    // below.
    data->Problems = data->Course.Problems();
  }
  for (AnsiString& problem : data->Options.Parse(options))
    data->Problems.push_back(std::move(problem));
  return data;
}

void TProjectInterface::Load(int32_t ProjectID, bool Notify) {
  TBaseInterface::Load(ProjectID, Notify);
  if (!Table().Active()) return;
  // The old project is gone before the read starts, so if ReadProjectData throws, none is held and
  // GetProjectID gives 0.
  project_.reset();
  project_ = ReadProjectData();
  // A language chosen for the former project is dropped here and in Unload; Reload keeps it.
  SelectedLanguage = NoLanguage;
  if (Notify)
    TBaseInterface::Notify(kNotifyProjectChanged, project_->Info.ID, true, UserDisplayName);
}

void TProjectInterface::Unload(bool Notify) {
  if (GetProjectID() == 0) return;
  project_.reset();
  SelectedLanguage = NoLanguage;
  if (Notify) TBaseInterface::Notify(kNotifyProjectChanged, int32_t{0}, true, UserDisplayName);
}

void TProjectInterface::Reload(bool Notify) {
  // Taken before the reset, after which GetProjectID would return 0. The notification carries this
  // identifier even if the row read now has another.
  const int32_t previous = GetProjectID();
  project_.reset();
  project_ = ReadProjectData();
  if (Notify) TBaseInterface::Notify(kNotifyProjectChanged, previous, true, UserDisplayName);
}

void* TProjectInterface::FindRecord(int32_t Key) {
  if (Records() == nullptr) return nullptr;
  for (int i = 0; i < Records()->Count(); ++i) {
    auto* info = static_cast<TProjectInfo*>(Records()->Get(i));
    if (info->ID == Key) return info;
  }
  return nullptr;
}

// Deleting through void* would not run the destructor, so the cast is needed and every record must
// be a TProjectInfo created with new.
void TProjectInterface::DisposeRecord(void* Record) { delete static_cast<TProjectInfo*>(Record); }

int TProjectInterface::CompareRecords(const void* A, const void* B) const {
  const int32_t a = static_cast<const TProjectInfo*>(A)->ID;
  const int32_t b = static_cast<const TProjectInfo*>(B)->ID;
  // Compared, not subtracted, so identifiers far apart cannot overflow.
  return a < b ? -1 : (a > b ? 1 : 0);
}

TLanguage TProjectInterface::GetLanguage() const {
  // The first translation language is read first in every case, so a list that does not
  // start with a number raises even when the course language is forced.
  const TLanguage first =
      project_ ? LanguageFromCommaText(project_->Info.TranslationLanguages) : TLanguage{0};
  // Only the low byte is kept: 263 (0x107) gives 7.
  if (ForceCourseLanguage) return static_cast<TLanguage>(GetCourseLanguage() & 0xFF);
  if (SelectedLanguage == NoLanguage) return first;
  return SelectedLanguage;
}
