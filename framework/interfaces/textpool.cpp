/*
 * Serves user-interface texts by identifier and shows message boxes whose buttons carry them. A
 * lookup goes through the cache, then the text table, then the application table, and ends in a
 * placeholder; LoadAll fills the cache in advance for the whole identifier table. A message box
 * takes its labels from the same lookup on the calling thread, and a helper thread puts them on
 * the box while the box call blocks. Cache and tables are members of one pool object, which exists
 * between start-up and shut-down.
 */
#include "framework/interfaces/textpool.h"

#include "framework/archives/baggage.h"
#include "framework/base/fileutils.h"
#include "framework/interfaces/message_box_scope.h"
#include "framework/interfaces/project_interface.h"
#include "framework/interfaces/textid_names.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/debugoutput.h"

namespace {

constexpr char16_t kTextTable[] = u"_TXT.ADB";
constexpr char16_t kAppTable[] = u"_APP.ADB";
const WideString kNullText = u"\u00ABnull\u00BB";
const WideString kEmptyText = u"\u00ABempty\u00BB";

// The language as the tables and the cache key it: GetText and LoadAll both use this.
TLanguage KeyLanguage(TLanguage Language) { return Language & 0x7F; }

WideString Guillemets(const AnsiString& Inner) { return u"\u00AB" + AnsiToWide(Inner) + u"\u00BB"; }

std::unique_ptr<TTextpoolInterface>& GlobalTextpool() {
  static std::unique_ptr<TTextpoolInterface> instance;
  return instance;
}

}  // namespace

TTextpoolInterface* Textpool() { return GlobalTextpool().get(); }
void TextpoolStartup() { GlobalTextpool() = std::make_unique<TTextpoolInterface>(); }
void TextpoolShutdown() { GlobalTextpool().reset(); }

// The pointer refers to the text inside the map: later additions leave it valid, Clear does not.
const WideString* TSortedCacheList::Find(TLanguage Language, int32_t ID) const {
  const auto it = entries_.find({Language, ID});
  return it == entries_.end() ? nullptr : &it->second.Text;
}

void TSortedCacheList::Add(TLanguage Language, int32_t ID, WideString Text) {
  if (!entries_.try_emplace({Language, ID}, TCacheEntry{ID, std::move(Text)}).second)
    throw EListError("Duplicate Entry");
}

TTextpoolInterface::TTextpoolInterface() {
  textTable_.SetName("TTextpoolInterface");
  appTable_.SetName("TTextpoolInterface");
}

TTextpoolInterface::~TTextpoolInterface() {
  // Freeing the pool frees its tables whatever is still attached.
  textTable_.Close();
  appTable_.Close();
}

void TTextpoolInterface::Open(bool OnlyIfPresent) {
  textTable_.SetTableName(kTextTable);
  // OnlyIfPresent governs the text table alone; the application table is always optional.
  if (!OnlyIfPresent || Baggage().ItemExists(kTextTable)) textTable_.Open();
  appTable_.SetTableName(kAppTable);
  if (Baggage().ItemExists(kAppTable)) appTable_.Open();
}

void TTextpoolInterface::Close() {
  if (attached_.Count() > 0)
    throw EInvalidOperation("TTextpoolInterface has " + IntToStr(attached_.Count()) +
                            " attached component(s)");
  textTable_.Close();
  appTable_.Close();
}

TLanguage TTextpoolInterface::GetLanguage() const {
  const TProjectInterface* project = ProjectInterface();
  return project ? project->GetLanguage() : TLanguage{0};
}

AnsiString TTextpoolInterface::GetTextIdName(int32_t ID) { return ::GetTextIdName(ID); }

WideString TTextpoolInterface::MakePlaceholder(TLanguage Language, int32_t ID) {
  // A language the table has no name for (the undefined 127 among them) must not index
  // past the table.
  if (Language >= LanguageCount) return kNullText;
  const AnsiString name = ::GetTextIdName(ID);
  // Relies on the exact word GetTextIdName returns for an identifier without a name; change both
  // together.
  const AnsiString shown = name == "unknown" ? IntToStr(ID) : name;
  return Guillemets(shown + "|" + LanguageNames[Language]);
}

void TTextpoolInterface::DebugOutput(const WideString& Text) { win::OutputDebugStringW(Text); }

bool TTextpoolInterface::FindText(TATable& Table, int32_t ID, TLanguage Language,
                                  WideString& Text) {
  // A closed table counts as a miss, so callers can try the tables in turn without checking which
  // are open. Text is left unchanged on a miss.
  if (!Table.Active()) return false;
  if (!Table.FindKey({TKeyValue::Integer(ID), TKeyValue::Integer(Language)})) return false;
  Text = Table.FieldByName("TEXT")->GetAsWideString();
  return true;
}

WideString TTextpoolInterface::GetText(int32_t ID) {
  if (ID == 0) return kNullText;
  const TLanguage language = GetLanguage();
  // Language 0x87, for example, is searched and cached as 7.
  const TLanguage key = KeyLanguage(language);
  if (const WideString* cached = cache_.Find(key, ID)) return *cached;
  WideString text;
  if (FindText(textTable_, ID, key, text) || FindText(appTable_, ID, key, text)) {
    cache_.Add(key, ID, text);
    return text;
  }
  // The message appears once per identifier, whatever the language. The placeholder itself is not
  // cached, so each later call searches the tables again and finds a text once one is there.
  if (!missing_.Contains(ID)) {
    DebugOutput(u"Application string missing (" +
                Guillemets(IntToStr(ID) + "|" + ::GetTextIdName(ID)) + u")!");
    missing_.AddID(ID);
  }
  return MakePlaceholder(language, ID);
}

void TTextpoolInterface::LoadAll(TLanguage CourseLanguage, TLanguage CurrentLanguage) {
  // Emptied first because Add raises on a key that is already present. For the same reason the
  // identifiers in TextIdNames must be unique.
  cache_.Clear();
  if (!textTable_.Active()) return;
  const TLanguage current = KeyLanguage(CurrentLanguage);
  const TLanguage course = KeyLanguage(CourseLanguage);
  struct Source {
    TATable& table;
    TLanguage language;
  };
  // The order is the preference: both languages of the text table come before the application
  // table. With current 7 and course 9, a text that the text table holds only under 9 wins over an
  // application text under 7.
  const Source sources[] = {
      {textTable_, current}, {textTable_, course}, {appTable_, current}, {appTable_, course}};
  for (const TTextIdName& row : TextIdNames()) {
    WideString usable;
    bool found = false;
    for (const Source& source : sources) {
      WideString text;
      if (FindText(source.table, row.ID, source.language, text) && !IsStarPunctuation(text)) {
        usable = std::move(text);
        found = true;
        break;
      }
    }
    // A stored empty marker ends the search in the loop above but is not cached. A text that came
    // from the course language is still filed under the current one, because that is the key
    // GetText looks for.
    if (found && usable != kEmptyText) {
      cache_.Add(current, row.ID, std::move(usable));
    } else {
      DebugOutput(u"Application string not found (" +
                  Guillemets(IntToStr(row.ID) + "|" + row.Name) + u")!");
    }
  }
}

void TTextpoolInterface::LoadAllForProject() {
  const TProjectInterface* project = ProjectInterface();
  const TLanguage course =
      project ? static_cast<TLanguage>(project->GetCourseLanguage() & 0xFF) : TLanguage{0};
  LoadAll(course, GetLanguage());
}

std::map<int, WideString> TTextpoolInterface::ButtonLabels(unsigned Type) {
  using namespace win;
  std::map<int, WideString> labels;
  // An unknown button set matches no case and gives no labels, so nothing is relabelled.
  switch (Type & MB_TYPEMASK) {
    case MB_OK:
      labels[IDCANCEL] = GetText(AppButtonOK);  // the lone button of an OK box is control 2
      break;
    case MB_OKCANCEL:
      labels[IDOK] = GetText(AppButtonOK);
      labels[IDCANCEL] = GetText(AppCancelButton);
      break;
    case MB_ABORTRETRYIGNORE:
      labels[IDABORT] = u"Abort!";
      labels[IDRETRY] = u"Retry!";
      labels[IDIGNORE] = u"Ignore!";
      break;
    case MB_YESNOCANCEL:
      labels[IDYES] = GetText(AppButtonYes);
      labels[IDNO] = GetText(AppButtonNo);
      labels[IDCANCEL] = GetText(AppCancelButton);
      break;
    case MB_YESNO:
      labels[IDYES] = GetText(AppButtonYes);
      labels[IDNO] = GetText(AppButtonNo);
      break;
    case MB_RETRYCANCEL:
      labels[IDRETRY] = u"Retry!";
      labels[IDCANCEL] = GetText(AppCancelButton);
      break;
    case 6:  // Cancel, Try Again, Continue
      labels[IDCANCEL] = GetText(AppCancelButton);
      labels[10] = u"Try again!";
      labels[11] = GetText(AppButtonContinue);
      break;
    default:
      break;
  }
  // The Help button is a separate flag that can accompany any button set, so it is tested outside
  // the switch.
  if ((Type & 0x4000) != 0) labels[IDHELP] = u"Help!";
  return labels;
}

int TTextpoolInterface::TextPoolMessageBox(const WideString& Text, const WideString& Caption,
                                           unsigned Type) {
  // Made first and so undone last: the relabelling thread is stopped before the windows
  // are put back.
  const TMessageBoxScope scope(Type);
  // The labels come from the pool on this (the user-interface) thread; the helper thread
  // only puts them on the box.
  TMessageBoxThread relabel(std::this_thread::get_id(), ButtonLabels(Type));
  // Has to start before the box is shown, since MessageBoxW returns only when the user has
  // answered.
  relabel.Start();
  int result = 0;
  try {
    result = win::MessageBoxW(scope.Owner(), Text, Caption, scope.Type());
  } catch (...) {
    // If no box ever appeared, the helper is still waiting for one, and Stop is what ends that
    // wait. The destructor calls Stop again, so it must stay harmless when repeated.
    relabel.Stop();
    throw;
  }
  relabel.Stop();
  return result;
}

int TTextpoolInterface::TypedMessageBox(const WideString& Text, unsigned Type,
                                        const WideString& Caption) {
  int32_t captionID = 0;
  // Only the icon bits choose the caption text, so button and private flags do not disturb the
  // match.
  switch (Type & 0x70) {
    case 0x10:
      captionID = AppMsgCaptionError;
      break;
    case 0x20:
      captionID = AppMsgCaptionConfirmation;
      break;
    case 0x30:
      captionID = AppMsgCaptionWarning;
      break;
    case 0x40:
      captionID = AppMsgCaptionInformation;
      break;
    default:
      break;
  }
  // A question gets Yes/No (private flag) or Yes/No/Cancel, unless the caller chose its
  // buttons: or-ing a second button set into one would name a set that does not exist.
  if ((Type & 0x70) == 0x20 && (Type & win::MB_TYPEMASK) == 0)
    Type |= (Type & 0x80) != 0 ? win::MB_YESNO : win::MB_YESNOCANCEL;
  Type = (Type | win::MB_TOPMOST) & ~0x80u;
  // Without an icon captionID stays 0, so an empty Caption then shows the null placeholder as the
  // title.
  return TextPoolMessageBox(Text, Caption.empty() ? GetText(captionID) : Caption, Type);
}

TMessageBoxThread::TMessageBoxThread(std::thread::id Owner, std::map<int, WideString> Labels)
    : watch_(Owner), labels_(std::move(Labels)) {}

// Stops the thread here, while watch_ and labels_ still exist; by the time the base destructor
// runs they are gone and Execute could no longer use them.
TMessageBoxThread::~TMessageBoxThread() { Stop(); }

void TMessageBoxThread::Stop() {
  Terminate();
  // Cancel has to come before WaitFor: Execute may be blocked in WaitForBox, and waiting for it
  // without waking it would hang.
  watch_.Cancel();
  WaitFor();
}

void TMessageBoxThread::Execute() {
  // Blocks until the box is there (or the thread is stopped) instead of polling for it.
  if (!watch_.WaitForBox()) return;
  // Read without a lock, which works because labels_ does not change after construction.
  for (const auto& [id, text] : labels_) watch_.SetButtonText(id, text);
  watch_.Release();
}
