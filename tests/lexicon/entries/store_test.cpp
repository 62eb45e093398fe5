/*
 * Checks what storing and deleting senses does to a dictionary, down to the raw records. A test
 * seeds parts and translations or builds a lemma in memory, edits a sense, stores or deletes it,
 * then compares both the raw texts and a freshly loaded lemma with what it expects. Three kinds of
 * record must stay in step: source parts filed under a word, translations filed under the number
 * of their source part, and the headword's index, which names key and number and sets the order of
 * the senses. The fixture's handle_ serves the direct dictionary calls, so tests that reopen the
 * dictionary pass the new handle to SetTransHandle as well.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <memory>
#include <string>

#include "lexicon/entries/lemma.h"
#include "tests/lexicon/entries/entrytestsupport.h"

namespace entrytest {
namespace {

using StoreTest = EntryTest;

// A new noun sense of the headword with one translation.
int AddNoun(CLemma& lemma, const char* translation) {
  // AddSense gives a position in the lemma, not a pointer, and this helper hands the same position
  // on for GetSense.
  const int at = lemma.AddSense(0, 0, 4, 1, translation, "");
  CSense* sense = lemma.GetSense(at);
  // The base form becomes the key of the stored part, so it has to match the headword for the part
  // to be filed under it.
  sense->m_pWord->m_BaseForm = lemma.m_Headword;
  static_cast<CNoun*>(sense->m_pWord)->m_Gender = 4;
  return at;
}

TEST_F(StoreTest, StoreAndReload) {
  MakerScope maker;
  {
    // The block ends this lemma before the next one loads, so the checks below see what the
    // dictionary holds and not the model that was stored.
    CLemma lemma(kGermanFrench, const_cast<char*>("Haus"));
    const int at = AddNoun(lemma, "maison");
    CSense* sense = lemma.GetSense(at);
    sense->m_pWord->m_Description = "ein Gebäude";
    sense->AddTransfer(4, 1, "logis");
    // Never stored: Delete finds nothing (80) and the store goes on.
    ASSERT_EQ(sense->Store("Haus"), 0);
  }
  CLemma lemma(kGermanFrench, const_cast<char*>("Haus"));
  ASSERT_EQ(lemma.Load(0), 0);
  ASSERT_EQ(lemma.m_Senses.GetSize(), 1);
  CSense* sense = lemma.GetSense(0);
  EXPECT_EQ(static_cast<Noun*>(sense->m_pWord)->m_Gender, 4);
  EXPECT_EQ(sense->m_pWord->m_Description, CString("ein Gebäude"));
  // The translations come back in the order in which they were added.
  EXPECT_EQ(Targets(*sense), (std::vector<std::string>{"maison", "logis"}));

  // Change and store again: the sense keeps its number, one index entry, the translations
  // written anew under it.
  const int oldNumber = sense->SourcePart(0)->number;
  sense->AddTransfer(4, 1, "foyer");
  ASSERT_EQ(sense->Store("Haus"), 0);
  EXPECT_EQ(sense->SourcePart(0)->number, oldNumber);
  const std::string index = Index(0, "Haus");
  EXPECT_EQ(index, LemmaIndexEntry("Haus", oldNumber));
  const auto againOwner = Loaded("Haus");
  CLemma& again = *againOwner;
  ASSERT_EQ(again.m_Senses.GetSize(), 1);
  EXPECT_EQ(Targets(*again.GetSense(0)), (std::vector<std::string>{"maison", "logis", "foyer"}));
}

// An export names a sense by its main part's number: a sense written again under the same
// key keeps it, through any number of stores; one written under another key is another
// part and takes a new number.
TEST_F(StoreTest, ASenseKeepsItsNumberUnlessItsKeyChanges) {
  MakerScope maker;
  PutParts(0, "Bank", {Part(100, "Bank", 3, "", "2|f|0"), Part(101, "Bank", 3, "", "2|f|0")});
  PutTransfers(0, 101, {Transfer(510, "banc")});
  for (int store = 0; store < 2; ++store) {
    SCOPED_TRACE(store);
    const auto lemma = Loaded("Bank");
    ASSERT_EQ(lemma->m_Senses.GetSize(), 2);
    // Only the second sense is stored. A store puts the sense's index entry last, and 101 stands
    // last already, so the order 100, 101 holds through both rounds.
    ASSERT_EQ(lemma->GetSense(1)->Store("Bank"), 0);
    const auto again = Loaded("Bank");
    ASSERT_EQ(again->m_Senses.GetSize(), 2);
    EXPECT_EQ(again->GetSense(0)->SourcePart(0)->number, 100);
    EXPECT_EQ(again->GetSense(1)->SourcePart(0)->number, 101);
    EXPECT_EQ(Targets(*again->GetSense(1)), (std::vector<std::string>{"banc"}));
  }
  EXPECT_EQ(Index(0, "Bank"), LemmaIndexEntry("Bank", 100) + R + LemmaIndexEntry("Bank", 101));

  const auto lemma = Loaded("Bank");
  CSense* sense = lemma->GetSense(1);
  // Only the key of the part changes here. The sense is still stored for the headword "Bank", so
  // it loads from there again, now with its part under "Sitzbank" and a new number.
  sense->m_pWord->m_BaseForm = "Sitzbank";
  ASSERT_EQ(sense->Store("Bank"), 0);
  EXPECT_NE(sense->SourcePart(0)->number, 101);
  const auto renamed = Loaded("Bank");
  ASSERT_EQ(renamed->m_Senses.GetSize(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_NE(renamed->GetSense(i)->SourcePart(0)->number, 101);
}

TEST_F(StoreTest, RecordsTheUserNeverSawSurviveStoring) {
  MakerScope maker;
  // Under one key: the sense's part, a part marked "avoid" and another entry's part.
  PutParts(0, "Bank",
           {Part(100, "Bank", 3, "", "2|f|0"), Part(101, "Bank", 3, "avoid"),
            Part(102, "Bank", 3, "", "2|f|0")});
  PutTransfers(0, 100,
               {Transfer(500, "banque"), Transfer(501, "machine", "mt"), Transfer(502, "'do1'")});
  const auto lemmaOwner = Loaded("Bank");
  CLemma& lemma = *lemmaOwner;
  // Three parts are filed but two senses load: the part marked "avoid" gives none. Likewise one of
  // the three translations is shown, as those with "mt" and 'do1' stay out of the model. The store
  // therefore has to carry over records that the model can't supply.
  ASSERT_EQ(lemma.m_Senses.GetSize(), 2);
  CSense* sense = lemma.GetSense(0);
  ASSERT_EQ(sense->m_Transfers.GetSize(), 1);
  ASSERT_EQ(sense->Store("Bank"), 0);

  const std::string parts = SourceText(0, "Bank");
  EXPECT_NE(parts.find("avoid"), std::string::npos);
  EXPECT_NE(parts.find("102"), std::string::npos);
  // The sense is written again under its own number, once.
  const int now = sense->SourcePart(0)->number;
  EXPECT_EQ(now, 100);
  {
    const auto stored = Loaded("Bank");
    ASSERT_EQ(stored->m_Senses.GetSize(), 2);
    // The stored sense's index entry comes last now.
    EXPECT_EQ(stored->GetSense(0)->SourcePart(0)->number, 102);
    EXPECT_EQ(stored->GetSense(1)->SourcePart(0)->number, 100);
  }
  const std::string transfers = TransferText(0, now);
  EXPECT_NE(transfers.find("banque"), std::string::npos);
  EXPECT_NE(transfers.find("machine"), std::string::npos);
  EXPECT_NE(transfers.find("'do1'"), std::string::npos);

  // Deleting the sense takes its own records, never the "avoid" part or the other sense.
  std::string headword = "Bank";
  // Position 0 belongs to the lemma loaded before the store, where it is still part 100, although
  // a fresh load now lists 102 there. Positions from one loaded lemma don't carry over to another.
  ASSERT_EQ(lemma.DeleteSense(0), 0);
  EXPECT_EQ(lemma.m_Senses.GetSize(), 1);
  EXPECT_NE(SourceText(0, "Bank").find("avoid"), std::string::npos);
  EXPECT_EQ(Index(0, "Bank"), LemmaIndexEntry("Bank", 101) + R + LemmaIndexEntry("Bank", 102));
  // Unlike a store, a deletion also takes the translations that were not shown, because they are
  // filed under the number that goes away.
  EXPECT_EQ(TransferText(0, now), "");
  const auto restOwner = Loaded("Bank");
  CLemma& rest = *restOwner;
  ASSERT_EQ(rest.m_Senses.GetSize(), 1);
  EXPECT_EQ(rest.GetSense(0)->SourcePart(0)->number, 102);
}

TEST_F(StoreTest, StoringASenseShowingAnotherPartsTranslationsLeavesThemThere) {
  MakerScope maker;
  PutParts(0, "Bank", {Part(100, "Bank", 3, "", "2|f|0"), Part(101, "Bank", 3, "", "2|f|0")});
  PutTransfers(0, 100, {Transfer(500, "banque")});
  // The description hangs on translation number 500. It is still found below only if the store of
  // the second sense leaves that record alone and writes its copy under part 101.
  DictUpdateTransferDescription(handle_, 0, 500, "Geldinstitut");
  const auto owner = Loaded("Bank");
  CLemma& lemma = *owner;
  ASSERT_EQ(lemma.m_Senses.GetSize(), 2);
  CSense* second = lemma.GetSense(1);
  ASSERT_EQ(Targets(*second), std::vector<std::string>{"banque"});  // shown from part 100
  ASSERT_EQ(second->Store("Bank"), 0);
  EXPECT_NE(TransferText(0, 100).find("banque"), std::string::npos);
  // The call writes into this buffer, so it is given its full size first; c_str() then reads up to
  // the terminating zero.
  std::string description(LEX_MAX_DESCRIPTION, '\0');
  ASSERT_EQ(DictGetTransferDescription(handle_, 0, 500, description.data()), 0);
  EXPECT_STREQ(description.c_str(), "Geldinstitut");
  EXPECT_NE(TransferText(0, second->SourcePart(0)->number).find("banque"), std::string::npos);
}

TEST_F(StoreTest, GoalsBeyondTheirFieldRefuseTheStore) {
  MakerScope maker;
  CLemma lemma(kGermanFrench, const_cast<char*>("Haus"));
  CSense* sense = lemma.GetSense(AddNoun(lemma, "maison"));
  // A path condition whose compiled goals exceed their field: stored without them, the
  // translation would apply everywhere.
  std::string path;
  // This makes 130 times two characters plus the final "f", a condition of 261 characters.
  for (int i = 0; i < 130; ++i) path += "u-";
  sense->Transfer(0)->m_pWord->m_Conditions = (path + "f").c_str();
  // The message goes to standard output, so the capture has to start before the store and is ended
  // by GetCapturedStdout.
  testing::internal::CaptureStdout();
  EXPECT_EQ(sense->Store("Haus"), 25);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Goals too long"), std::string::npos);
}

TEST_F(StoreTest, DeleteTransferRemovesOnlyThatTranslation) {
  MakerScope maker;
  PutParts(0, "Bank", {Part(100, "Bank", 3, "", "2|f|0")});
  PutTransfers(0, 100,
               {Transfer(500, "banque"), Transfer(501, "banc"), Transfer(502, "machine", "mt")});
  const auto lemmaOwner = Loaded("Bank");
  CLemma& lemma = *lemmaOwner;
  CSense* sense = lemma.GetSense(0);
  ASSERT_EQ(sense->m_Transfers.GetSize(), 2);
  // The position counts shown translations only. The deletion reaches the dictionary at once,
  // without a Store, as the raw text read below proves.
  ASSERT_EQ(sense->DeleteTransfer(0), 0);
  EXPECT_EQ(Targets(*sense), std::vector<std::string>{"banc"});
  const std::string stored = TransferText(0, 100);
  EXPECT_EQ(stored.find("banque"), std::string::npos);
  EXPECT_NE(stored.find("banc"), std::string::npos);
  EXPECT_NE(stored.find("machine"), std::string::npos);
  EXPECT_EQ(Targets(*Loaded("Bank")->GetSense(0)), std::vector<std::string>{"banc"});

  // Storing the remaining translations again keeps what the user never saw.
  sense->AddTransfer(4, 1, "chaise");
  // Writes the translations alone, first FillTransferParts and then StoreNewTPs. The source part
  // is not stored again, so the records are still looked up under 100.
  ASSERT_EQ(sense->FillTransferParts(), 0);
  ASSERT_EQ(sense->StoreNewTPs(), 0);
  const std::string again = TransferText(0, 100);
  EXPECT_NE(again.find("machine"), std::string::npos);
  EXPECT_NE(again.find("chaise"), std::string::npos);
  EXPECT_EQ(Targets(*Loaded("Bank")->GetSense(0)), (std::vector<std::string>{"banc", "chaise"}));
}

TEST_F(StoreTest, NewTranslationNeverNamesAStaleSourcePart) {
  MakerScope maker;
  // A new translation starts with source part number 0. Were it to start with a leftover number
  // such as 100, deleting it could reach the translations of "Bank".
  EXPECT_EQ(CTStruct().m_TransferPart.sourcePartNumber, 0);
  PutParts(0, "Bank", {Part(100, "Bank", 3, "", "2|f|0")});
  PutTransfers(0, 100, {Transfer(500, "banque")});
  CLemma lemma(kGermanFrench, const_cast<char*>("Tisch"));
  CSense* sense = lemma.GetSense(AddNoun(lemma, "table"));
  // The sense was never stored, so the deletion only has to shorten the list in memory and still
  // reports success.
  ASSERT_EQ(sense->DeleteTransfer(0), 0);
  EXPECT_EQ(sense->m_Transfers.GetSize(), 0);
  EXPECT_NE(TransferText(0, 100).find("banque"), std::string::npos);
}

TEST_F(StoreTest, TooManyTranslationsAreRefusedBeforeAnythingChanges) {
  MakerScope maker;
  PutParts(0, "Bank", {Part(100, "Bank", 3, "", "2|f|0")});
  PutTransfers(0, 100, {Transfer(500, "banque")});
  const auto lemmaOwner = Loaded("Bank");
  CLemma& lemma = *lemmaOwner;
  CSense* sense = lemma.GetSense(0);
  // With "banque" this makes 257 translations. The refusal has to come before the old records are
  // removed, or the entry would be lost with nothing written in its place.
  for (int i = 0; i < 256; ++i) sense->AddTransfer(4, 1, ("t" + std::to_string(i)).c_str());
  const std::string before = SourceText(0, "Bank");
  EXPECT_EQ(sense->Store("Bank"), kPartsTooManyRecords);
  EXPECT_EQ(SourceText(0, "Bank"), before);
  EXPECT_NE(TransferText(0, 100).find("banque"), std::string::npos);
}

TEST_F(StoreTest, FailuresReachTheCaller) {
  MakerScope maker;
  PutParts(0, "Bank", {Part(100, "Bank", 3, "", "2|f|0")});
  const auto lemmaOwner = Loaded("Bank");
  CLemma& lemma = *lemmaOwner;
  // The lemma was loaded through the writable session. From here on the same model works through a
  // session opened for reading, so loading succeeds and only the writing fails.
  LexCloseSession(handle_);
  long reader = 0;
  ASSERT_EQ(LexCreateSession(&reader), 0);
  ASSERT_EQ(LexAttachDictionary(reader, 0, temp_.Native("user.lxd").c_str(), LEX_OPEN_READ), 0);
  handle_ = reader;
  SetTransHandle(static_cast<TransHandleType>(reader));
  // A dictionary open for reading: the first write fails and that failure comes back.
  const int r = lemma.GetSense(0)->Store("Bank");
  EXPECT_NE(r, 0);
  // A store goes on when its deletion finds nothing to delete, so a real failure must not come
  // back under that code.
  EXPECT_NE(r, LEX_NOT_FOUND);
  EXPECT_EQ(lemma.DeleteSense(0), r);
  // A failed deletion keeps the sense in memory too, so the model still agrees with the
  // dictionary.
  EXPECT_EQ(lemma.m_Senses.GetSize(), 1);
  EXPECT_EQ(Index(0, "Bank"), LemmaIndexEntry("Bank", 100));
}

TEST_F(StoreTest, AFullKeyTakesNoFurtherPartAndItsFailureIsReported) {
  std::vector<sourcepart> full;
  // The numbers run from 1000 to 2023, which fills the key with 1024 parts.
  for (int i = 0; i < 1024; ++i) full.push_back(Part(1000 + i, "Voll", 3));
  PutParts(0, "Voll", full, false);
  CLemma lemma(kGermanFrench, const_cast<char*>("Neu"));
  CSense* sense = lemma.GetSense(lemma.AddSense(0, 0, 4, 1, "neuf", ""));
  sense->m_SourceParts.Add(new sourcepart(Part(50, "Voll", 3)));
  sense->m_SourceParts.Add(new sourcepart(Part(51, "Neu", 20, "", "", "Voll")));
  // The first part fails, the second is written: the failure still comes back, and the
  // index names only the part that was written.
  EXPECT_EQ(sense->StoreNewSPs("Neu"), 20);
  EXPECT_EQ(Index(0, "Neu"), LemmaIndexEntry("Neu", 51));
  const std::string stored = SourceText(0, "Voll");
  // Between 1024 records stand 1023 separators, so an unchanged count means that no record was
  // added.
  EXPECT_EQ(std::count(stored.begin(), stored.end(), '\x02'), 1023);
  // The number is searched with the separators on both sides, because a plain "50" would also be
  // found in 1050.
  EXPECT_EQ(stored.find(R + "50" + F), std::string::npos);
}

TEST_F(StoreTest, IndexEditsKeepSeparatorsAndWholeNumbers) {
  CLemma lemma(kGermanFrench, const_cast<char*>("Bank"));
  PutParts(0, "Bank", {Part(100, "Bank", 3), Part(101, "Bank", 3)});
  lemma.Load(0);
  ASSERT_EQ(lemma.m_Senses.GetSize(), 2);
  char headword[] = "Bank";
  ASSERT_EQ(lemma.GetSense(0)->DeleteLemmaIndex(headword), 0);
  // The separator goes together with the entry: what remains is the bare entry for 101, with
  // nothing in front of it.
  EXPECT_EQ(Index(0, "Bank"), LemmaIndexEntry("Bank", 101));
  ASSERT_EQ(lemma.GetSense(1)->DeleteLemmaIndex(headword), 0);
  EXPECT_EQ(Index(0, "Bank"), "");

  CSense* sense = lemma.GetSense(0);
  char target[] = "banque.";
  std::string text(LEX_MAX_INDEX, '\0');
  // The number 112 goes in first because it contains 12. A plain text search would take 12 for
  // already present, and deleting 12 would cut 112 down to 1.
  ASSERT_EQ(sense->UpdateTargetLemmaIndex(target, 112), 0);
  ASSERT_EQ(sense->UpdateTargetLemmaIndex(target, 12), 0);
  ASSERT_EQ(sense->UpdateTargetLemmaIndex(target, 12), 0);  // already there: unchanged
  ASSERT_EQ(DictGetTargetLemmaIndexes(handle_, 0, target, LEX_MODE_EXACT, text.data(), 0), 0);
  EXPECT_EQ(std::string(text.c_str()), "112" + R + "12");
  ASSERT_EQ(sense->DeleteTargetLemmaIndex(target, 12), 0);
  ASSERT_EQ(DictGetTargetLemmaIndexes(handle_, 0, target, LEX_MODE_EXACT, text.data(), 0), 0);
  EXPECT_EQ(std::string(text.c_str()), "112");
  ASSERT_EQ(sense->DeleteTargetLemmaIndex(target, 112), 0);
  // When the last number goes, the record goes as well: the lookup finds nothing instead of
  // returning an empty list.
  EXPECT_EQ(DictGetTargetLemmaIndexes(handle_, 0, target, LEX_MODE_EXACT, text.data(), 0),
            LEX_NOT_FOUND);
}

TEST_F(StoreTest, TargetLemmaIndexFollowsTranslationsEndingWithAPeriod) {
  MakerScope maker;
  CLemma lemma(kGermanFrench, const_cast<char*>("Haus"));
  CSense* sense = lemma.GetSense(AddNoun(lemma, "maison."));
  sense->AddTransfer(4, 1, "logis");
  ASSERT_EQ(sense->Store("Haus"), 0);
  const int number = sense->SourcePart(0)->number;
  std::string text(LEX_MAX_INDEX, '\0');
  ASSERT_EQ(DictGetTargetLemmaIndexes(handle_, 0, "maison.", LEX_MODE_EXACT, text.data(), 0), 0);
  // The target index holds the number of the source part, not that of the translation. "logis" has
  // no period at its end and gets no entry.
  EXPECT_EQ(std::string(text.c_str()), std::to_string(number));
  EXPECT_EQ(DictGetTargetLemmaIndexes(handle_, 0, "logis", LEX_MODE_EXACT, text.data(), 0),
            LEX_NOT_FOUND);
}

TEST_F(StoreTest, KilledStoreLeavesTheDictionaryUnchanged) {
  MakerScope maker;
  PutParts(0, "Bank", {Part(100, "Bank", 3, "", "2|f|0")});
  PutTransfers(0, 100, {Transfer(500, "banque")});
  const std::string parts = SourceText(0, "Bank");
  const std::string index = Index(0, "Bank");
  const std::string transfers = TransferText(0, 100);
  // The session is closed before the fork, so that parent and child share no open one; each opens
  // its own.
  LexCloseSession(handle_);

  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    long own = 0;
    // The child leaves through _exit, which skips the test framework's clean-up and exit handlers.
    // Each code names the step that failed, and the parent prints it.
    if (LexOpenSession(temp_.Native().c_str(), &own) != 0) _exit(2);
    SetTransHandle(static_cast<TransHandleType>(own));
    CLemma lemma(kGermanFrench, const_cast<char*>("Bank"));
    if (DictBeginTransaction(own, 0) != 0 || lemma.Load(0) != 0) _exit(3);
    lemma.GetSense(0)->AddTransfer(4, 1, "banc");
    if (lemma.GetSense(0)->Store("Bank") != 0) _exit(4);
    // SIGKILL can't be caught, so no destructor runs and nothing ends the transaction in an
    // orderly way.
    raise(SIGKILL);  // dies inside the transaction
    _exit(5);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Only a child ended by a signal counts. A normal exit would mean that it never got as far as
  // the kill, and the comparisons below would prove nothing.
  ASSERT_TRUE(WIFSIGNALED(status)) << "child ended with " << WEXITSTATUS(status);

  // The parent reopens the dictionary and must find the texts from before the fork, although the
  // child's store had already reported success inside its transaction.
  ASSERT_EQ(LexOpenSession(temp_.Native().c_str(), &handle_), 0);
  SetTransHandle(static_cast<TransHandleType>(handle_));
  EXPECT_EQ(SourceText(0, "Bank"), parts);
  EXPECT_EQ(Index(0, "Bank"), index);
  EXPECT_EQ(TransferText(0, 100), transfers);
  const auto lemmaOwner = Loaded("Bank");
  CLemma& lemma = *lemmaOwner;
  ASSERT_EQ(lemma.m_Senses.GetSize(), 1);
  EXPECT_EQ(Targets(*lemma.GetSense(0)), std::vector<std::string>{"banque"});
}

}  // namespace
}  // namespace entrytest
