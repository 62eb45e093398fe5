#pragma once
// TNodeProxy3: one node of a course tree (course, folder, dialog, exercise, word list ...).
// Its published properties are the node's attributes; they are listed in one hand-written
// property table (NodeProperties) in declaration order, the order in which they are
// enumerated, assigned and stored. Each row carries the property's name, type, stored rule,
// default and the member it reads and writes.
//
// Properties are read and written by name as variants, with conversions between text and
// typed values, so nodes can be stored in and restored from text attribute lists:
// GetPropertyValue reports a value equal to its default as unassigned; SetPropertyValue
// converts and range-checks (the property keeps its old value on failure).
//
// Errors: ERangeError "Range check error"; EConvertError "Invalid integer or percentage
// value (%s)!", "Invalid property element: %s", "'%s' is not a valid date and time",
// "PropInfo must not be nil!".

#include <cstdint>
#include <memory>
#include <span>
#include <variant>

#include "framework/interfaces/variant.h"
#include "framework/tables/table_text.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

enum TLumoNodeType : uint8_t {
  lntNone,
  lntRoot,
  lntCourse,
  lntFolder,
  lntDialog,
  lntUnitText,
  lntExercise,
  lntWord,
  lntWordFolder,
  lntQuery,
  lntTrainer,
  lntConversation
};

// Bit numbers in TNodeProxy3States (a 16-bit set).
enum TNodeProxy3State : uint8_t {
  npsReadOnly,
  npsSentenceExercise,
  npsShowSolved,
  npsTestable,
  npsQuickCheckContainer,
  npsDone,
  npsNameStored,
  npsBookmarkVisible,
  npsBookmarkCollapsed,
  npsBookmarkOutline,
  npsExpanded,
  npsTop,
  npsContentResultAvailable,
  npsPronunciationResultAvailable,
  npsGrayed
};
using TNodeProxy3States = uint16_t;
constexpr TNodeProxy3States StateBit(TNodeProxy3State s) {
  return static_cast<TNodeProxy3States>(1u << s);
}

struct TNodeProperty;

class TNodeProxy3 : public TPersistent {
 public:
  TNodeProxy3() = default;
  ~TNodeProxy3() override;  // frees the owned object and sets the node type back to None

  // Copies every property of a node whose value is not unassigned (see GetPropertyValue).
  void Assign(TPersistent* Source) override;
  // The name is matched ignoring case; "CorrectionCount" stands for
  // "ContentCorrectionCount". False (nothing changed) when no property has the name.
  bool SetPropertyValue(const AnsiString& Name, const Variant& Value);
  // Whether the property is written when the node is stored.
  bool IsStored(const TNodeProperty& Property) const;

  // Stored rules.
  bool IsNameStored() const;
  bool IsBookmarkTextStored() const;
  bool IsContentAvailableCountStored() const;
  bool IsContentResultCountStored() const;
  bool IsDateStored() const;
  bool IsElapsedStored() const;
  bool IsExamDurationStored() const;

  bool FullStore = false;
  // The one object a node may own; freed with the node.
  std::unique_ptr<TObject> Owned;

  // --- the published properties, in declaration order ---
  uint16_t States{};
  TLumoNodeType LumoNodeType{};
  int8_t ImageIndex{};
  int8_t Level{};
  TDateTime Date{};
  int32_t Elapsed{};
  WideString BookmarkText{};
  TDateTime BookmarkDate{};
  int32_t BookmarkLeft{};
  int32_t BookmarkTop{};
  int32_t BookmarkWidth{};
  int32_t BookmarkHeight{};
  AnsiString SortDescriptor{};
  AnsiString QueryData{};
  AnsiString TrainerData{};
  int32_t ExamDuration{};
  bool Exam{};
  bool ExamContent{};
  bool ExamExercises{};
  bool DictionaryIndexCardBox{};
  bool DictionaryCompartment{};
  bool MyCurriculum{};
  bool Curriculum{};
  int32_t ContentAvailableCount{};
  int32_t ContentResultCount{};
  int32_t ContentResultSum{};
  int32_t ContentCorrectionCount{};
  int32_t PronunciationAvailableCount{};
  int32_t PronunciationResultCount{};
  int32_t PronunciationResultSum{};
  int32_t PronunciationCorrectionCount{};
  int32_t DictationAvailableCount{};
  int32_t DictationResultCount{};
  int32_t DictationResultSum{};
  int32_t DictationCorrectionCount{};
  bool Disabled{};
  bool Excluded{};
  bool Hidden{};
  uint32_t CaptionID{};
  uint32_t DescriptionID{};
  bool Z0{};
  bool A1{};
  bool A2{};
  bool B1{};
  bool B2{};
  bool NoGrammar{};
  bool DictionaryContentFeature{};
  bool DictionaryGlobal{};
  bool DictionaryMyWords{};
  bool DictionaryMyIndexCardBoxes{};
  bool CourseMyExercises{};
  bool MyExams{};
  bool MyCurriculums{};
  bool ExamLesson{};
  bool MyExamTrainer{};
  bool MyExamTraining{};
  WideString Name{};
  uint32_t ID{};
  AnsiString Pict{};
  AnsiString Audio{};
  AnsiString Intro{};
  AnsiString WebLink{};
  int8_t LearningGoalType{};
  int8_t LearningGoalIndex{};
  bool NonProgressive{};
  bool DontPlayHints{};
  bool Test{};
  bool Suggestion{};
  bool QuickCheck{};
  bool QuickCheckReviewExclude{};
  bool StopResultPropagation{};
  bool StopTimePropagation{};
  bool HideContentResult{};
  bool HidePronunciationResult{};
  bool Review{};
  bool Repository{};
  bool Templates{};
  bool ResultsFolder{};
  bool Interactive{};
  bool ExcludeAudio{};
  bool ExtroNode{};
  bool DisableDictionary{};
  bool InitExpanded{};
  bool InitCollapsed{};
  bool InitLumoGraph{};
  bool InitShuffled{};
  bool Vocabulary{};
  bool WordFolder{};
  bool Content{};
  bool Intention{};
  bool AutoDescend{};
  bool SentenceRecognition{};
  bool GrammarFeature{};
  bool IntentionFeature{};
  bool ContentFeature{};
  bool PronunciationFeature{};
  bool ResultFolder{};
  bool ResetDisabled{};
  bool ResetEnabled{};
  AnsiString QuickCheckCount{};
  AnsiString QuickCheckThreshold{};
  AnsiString ReviewCount{};
  int32_t EnableThreshold{};
  int32_t Duration{};
  int32_t LevelContainer{};
  uint32_t ResultsFolderID{};
  uint32_t MasterCourse{};
  uint32_t Instruction{};
  uint32_t PersonalizedCourseName{};
  AnsiString PersonalizedCourseAudio{};
  AnsiString Category{};
  AnsiString HelpContext{};
  AnsiString HelpTip1{};
  AnsiString HelpTip2{};
  AnsiString HelpTip3{};
  AnsiString HelpTip4{};
  AnsiString HelpTip5{};
  AnsiString CaptionPrefix{};
  int32_t CaptionIndex{};
  AnsiString SpeakhelmCommand{};
  AnsiString ExtroProp1{};
  AnsiString ExtroProp2{};
  AnsiString ExtroProp3{};
  AnsiString ExtroProp4{};
  AnsiString ExtroProp5{};
  AnsiString ExtroProp6{};
  AnsiString ResultRange1{};
  AnsiString ResultRange2{};
  AnsiString ResultRange3{};
  int32_t ExerciseOptionBits{};
  int32_t ExerciseCategoryBits{};
  int32_t ExerciseTypeBits{};
};

enum TNodePropType : uint8_t {
  ptSet,
  ptNodeType,
  ptInt8,
  ptInt32,
  ptUInt32,
  ptBoolean,
  ptDateTime,
  ptText,
  ptIntegerPercentage,
  ptWideText
};

enum TNodeStoredRule : uint8_t {
  srDefault,  // stored when the value differs from the default
  srAlways,
  srNever,
  srFullStore,
  srIsNameStored,
  srIsBookmarkTextStored,
  srIsContentAvailableCountStored,
  srIsContentResultCountStored,
  srIsDateStored,
  srIsElapsedStored,
  srIsExamDurationStored
};

using TNodeMember =
    std::variant<uint16_t TNodeProxy3::*, TLumoNodeType TNodeProxy3::*, int8_t TNodeProxy3::*,
                 int32_t TNodeProxy3::*, uint32_t TNodeProxy3::*, bool TNodeProxy3::*,
                 TDateTime TNodeProxy3::*, AnsiString TNodeProxy3::*, WideString TNodeProxy3::*>;

struct TNodeProperty {
  const char* Name;
  TNodePropType Type;
  TNodeStoredRule Stored;
  int64_t Default;  // only under srDefault
  TNodeMember Member;

  bool HasDefault() const { return Stored == srDefault; }
};

// The 132 published properties in declaration order.
std::span<const TNodeProperty> NodeProperties();
// The property of that name (ignoring case), nullptr when none.
const TNodeProperty* FindNodeProperty(const AnsiString& Name);
// The property's value; unassigned when it equals its default (integers without a default:
// when 0; texts: when empty; dates: when 0). A null property raises "PropInfo must not be
// nil!". Unsigned 32-bit properties come as 64-bit integers, so every value reads back.
Variant GetPropertyValue(const TNodeProxy3& Instance, const TNodeProperty* Property);

// Node dates: "24.12.2008 18:30:00"; texts with "/" in the US form when they hold "am" or
// "pm", else day first ("24/12/2008"). The empty text gives 0.
TDateTime ParseNodeDateTime(const AnsiString& Text);
// Short date, then the time unless midnight (date_text.h, kNodeDates).
AnsiString NodeDateTimeToText(TDateTime Value);
// An integer, or a non-negative integer followed by "%".
bool IsIntegerOrPercentage(const AnsiString& Text);

// The class registry entry (created by name) and the date settings exist between these.
void NodeModelStartup();
void NodeModelShutdown();
// Creates a registered class by name; nullptr when none is registered under it.
std::unique_ptr<TPersistent> CreateRegisteredNode(const AnsiString& ClassName);
