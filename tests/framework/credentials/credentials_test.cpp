// The credentials form under a scripted user, the logon check with a stand-in
// authenticator, the group listing, and the wiping of the password.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/credentials/credentialsdialog.h"
#include "framework/credentials/default_banner.h"
#include "framework/credentials/formcredentials.h"
#include "framework/credentials/groups.h"
#include "framework/credentials/logoncheck.h"
#include "framework/credentials/picture.h"
#include "framework/credentials/prompt_watcher.h"
#include "framework/credentials/wipe.h"
#include "platform/classlib/cwnd.h"
#include "platform/classlib/uidriver.h"
#include "platform/classlib/winmsg.h"
#include "platform/classlib/winstyles.h"
#include "platform/files/actasuser.h"
#include "platform/files/groups.h"

namespace credentials {
namespace {

// Knows one account; records what it was asked, but never keeps a password.
class FakeAuthenticator : public Authenticator {
 public:
  bool Authenticate(const std::string& domain, const std::string& userName,
                    const std::string& password) override {
    ++calls;
    lastUser = domain.empty() ? userName : domain + "\\" + userName;
    // All three parts must match exactly, so a missing "!" or another domain is refused.
    return domain == "HOME" && userName == "anna" && password == "s3cret!";
  }
  int calls = 0;
  std::string lastUser;
};

// Serves groups from memory, in the order given and with duplicates kept. Sorting and removing
// duplicates is thus left to the code that reads the lists, where the tests can see it.
class FakeGroups : public GroupDatabase {
 public:
  explicit FakeGroups(std::map<std::string, std::vector<std::string>> groups)
      : m_groups(std::move(groups)) {}
  std::vector<std::string> Members(const std::string& group) const override {
    // An unknown group gives an empty list and no exception, as the system database does too.
    const auto found = m_groups.find(group);
    return found == m_groups.end() ? std::vector<std::string>{} : found->second;
  }

 private:
  std::map<std::string, std::vector<std::string>> m_groups;
};

std::shared_ptr<FakeGroups> SomeGroups() {
  // "users" is out of order and names anna twice on purpose: the form must show anna, bert, zoe.
  // Root appears only in "sudo", which tells the two lists apart.
  return std::make_shared<FakeGroups>(std::map<std::string, std::vector<std::string>>{
      {"sudo", {"root", "anna"}}, {"users", {"zoe", "anna", "bert", "anna"}}});
}

class CredentialsDialogTest : public ::testing::Test {
 protected:
  // The dialog is a member and so is new for each test. It gets the fake groups here, which keeps
  // its user list independent of the accounts on the machine.
  void SetUp() override {
    UiDriver::Current().Reset();
    dialog.SetGroupDatabase(SomeGroups());
  }
  void TearDown() override { UiDriver::Current().VerifyDone(); }
  // The person types an account and a password and presses OK or Cancel.
  void Answer(const std::string& account, const std::string& password, int button) {
    // The script runs later, inside Execute, when this function has already returned. It must
    // therefore capture the account, password and button by value; references would point to dead
    // parameters.
    UiDriver::Current().ExpectDialog(kFormCredentialsTemplate, [=](DialogPlayer& p) {
      p.Type(kComboBoxUserName, account).Type(kEditPassword, password).Click(button);
    });
  }
  TCredentialsDialog dialog;
  FakeAuthenticator authenticator;
};

TEST_F(CredentialsDialogTest, RightAndWrongPasswordsReachTheLogonCheck) {
  const struct {
    std::string password;
    bool logsOn;
  } cases[] = {{"s3cret!", true}, {"wrong", false}, {"", false}, {"s3cret", false}};
  // The same dialog serves all four rounds, so each one also shows that the typed values replace
  // those left from the round before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.password);
    Answer("HOME\\anna", c.password, IDOK);
    // OK is accepted with any password, even an empty one. The form only collects the input;
    // whether it is right is decided by CheckCredentials below.
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.DomainName, "HOME");
    EXPECT_EQ(dialog.UserName, "anna");
    EXPECT_EQ(dialog.Password(), c.password);
    EXPECT_EQ(
        CheckCredentials(dialog.DomainName, dialog.UserName, dialog.Password(), &authenticator),
        c.logsOn);
    dialog.ClearPassword();
    EXPECT_TRUE(dialog.Password().empty());
  }
  // The empty password was passed on to the authenticator as well. An empty user name, in
  // contrast, is refused before it is asked.
  EXPECT_EQ(authenticator.calls, 4);
}

TEST_F(CredentialsDialogTest, CancelChangesNothing) {
  dialog.UserName = "anna";
  dialog.DomainName = "HOME";
  dialog.SetPassword("old");
  // Other values are typed before Cancel, so the old ones survive only if Execute writes the
  // fields back on OK alone.
  Answer("other", "typed", IDCANCEL);
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.UserName, "anna");
  EXPECT_EQ(dialog.DomainName, "HOME");
  EXPECT_EQ(dialog.Password(), "old");
}

TEST_F(CredentialsDialogTest, FormShowsTheSettingsAndHidesThePassword) {
  dialog.SetCaption("Log on");
  dialog.SetText("Please log on.");
  dialog.DomainName = "HOME";
  dialog.UserName = "anna";
  // This option fills the list from the administrators' group, so it holds anna and root and not
  // the members of "users".
  dialog.Options.requestAdministrator = true;
  UiDriver::Current().ExpectDialog(kFormCredentialsTemplate, [](DialogPlayer& p) {
    EXPECT_EQ(p.Text(0), "Log on");
    EXPECT_EQ(p.Text(kLabelText), "Please log on.");
    EXPECT_EQ(p.Text(kComboBoxUserName), "HOME\\anna");
    EXPECT_EQ(p.Items(kComboBoxUserName), (std::vector<std::string>{"anna", "root"}));
    EXPECT_FALSE(p.IsVisible(kCheckBoxSave));
    EXPECT_EQ(p.FocusId(), kEditPassword);  // user name given, password missing
    p.Type(kEditPassword, "s3cret!");
    // Snapshots go into logs and script errors: the password shows as a person sees it.
    const std::string snap = p.Snapshot();
    EXPECT_EQ(snap.find("s3cret"), std::string::npos) << snap;
    EXPECT_NE(snap.find("\"*******\""), std::string::npos) << snap;
    // Choosing from the list replaces the whole "HOME\anna" in the box. The result therefore has
    // no domain part, and Execute must clear the old "HOME" instead of keeping it with the new
    // user.
    p.Choose(kComboBoxUserName, "root").Click(IDOK);
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.UserName, "root");
  EXPECT_TRUE(dialog.DomainName.empty());  // no "\": the domain is cleared
  EXPECT_FALSE(dialog.Save);               // no save check box shown
}

TEST_F(CredentialsDialogTest, SaveCheckBoxOnlyWithItsOption) {
  dialog.Options.showSaveCheckBox = true;
  UiDriver::Current().ExpectDialog(kFormCredentialsTemplate, [](DialogPlayer& p) {
    // Without requestAdministrator the list comes from the "users" group, sorted and with the
    // second anna removed.
    EXPECT_EQ(p.Items(kComboBoxUserName), (std::vector<std::string>{"anna", "bert", "zoe"}));
    // No user name was set beforehand, so typing starts there and not in the password box.
    EXPECT_EQ(p.FocusId(), kComboBoxUserName);
    p.Type(kComboBoxUserName, "bert").Type(kEditPassword, "x").Check(kCheckBoxSave).Click(IDOK);
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_TRUE(dialog.Save);
}

TEST_F(CredentialsDialogTest, BannerIsTheBuiltInPictureUnlessTheDialogHasOne) {
  const TPicture& builtIn = DefaultBanner();
  ASSERT_FALSE(builtIn.Empty());
  EXPECT_EQ(builtIn.Width(), 320);
  EXPECT_EQ(builtIn.Height(), 60);
  TPicture shown;
  // The handler copies the banner out of the form while it exists. It stays attached for the later
  // calls of Execute in this test and refers to a local variable, so the dialog must not be
  // executed after the test body ends.
  dialog.OnShowForm = [&](TFormCredentials& form) { shown = form.banner; };
  UiDriver::Current().ExpectDialog(kFormCredentialsTemplate, [](DialogPlayer& p) {
    // The banner fills the top of the form.
    CWnd* const form = CWnd::FromHandle(p.Hwnd());
    for (const int id : {kPanelTop, kImageBanner}) {
      RECT place{};
      // GetWindowRect answers in screen coordinates. They are converted to those of the form so
      // that the result doesn't depend on where the form was placed.
      form->GetDlgItem(id)->GetWindowRect(&place);
      form->ScreenToClient(&place);
      EXPECT_EQ(place.left, 0);
      EXPECT_EQ(place.top, 0);
      EXPECT_EQ(place.right, 320);
      EXPECT_EQ(place.bottom, 60);
    }
    // The low five bits of a static control's style hold its type, while the other bits are
    // separate flags. They are masked off before the comparison.
    EXPECT_EQ(form->GetDlgItem(kImageBanner)->GetStyle() & 0x1F, SS_BITMAP);
    p.Click(IDCANCEL);
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(shown, builtIn);

  // Setting a banner copies it: the dialog keeps it whatever becomes of the one given.
  const std::vector<std::uint32_t> red(8, 0xFF0000);
  auto given = std::make_unique<TPicture>(4, 2, red);
  dialog.SetBanner(*given);
  // The original is destroyed before the form is shown, so a dialog that had kept only a pointer
  // to it would fail here.
  given.reset();
  Answer("anna", "x", IDCANCEL);
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(shown, TPicture(4, 2, red));
  TCredentialsDialog copy;
  copy.Assign(dialog);
  EXPECT_EQ(copy.Banner(), TPicture(4, 2, red));
}

TEST_F(CredentialsDialogTest, FormFitsTheMessageLabelToItsText) {
  // The dialog font is 11 pixels high and 6 wide a character: 50 characters a line.
  std::string threeLines;
  // This gives 24 words of four letters with a blank between them. Ten words take 49 of the 50
  // characters in a line, so the text wraps into lines of 10, 10 and 4 words.
  for (int i = 0; i < 24; ++i) threeLines += i == 0 ? "word" : " word";
  const struct {
    std::string text;
    int growth;  // lines x 11 - the label's 15
  } cases[] = {{"Short.", -4}, {threeLines, 18}, {"a\nb\nc\nd", 29}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    dialog.SetText(c.text);
    UiDriver::Current().ExpectDialog(kFormCredentialsTemplate, [&](DialogPlayer& p) {
      CWnd* const form = CWnd::FromHandle(p.Hwnd());
      // Gives a control's rectangle in the coordinates of the form, since the form itself moves on
      // the screen as its height changes.
      const auto place = [&](int id) {
        RECT r{};
        form->GetDlgItem(id)->GetWindowRect(&r);
        form->ScreenToClient(&r);
        return r;
      };
      RECT frame{};
      form->GetWindowRect(&frame);
      EXPECT_EQ(frame.right - frame.left, 320);
      // The form takes over the label's growth in full, 232 + 18 = 250 for three lines, while its
      // width stays fixed.
      EXPECT_EQ(frame.bottom - frame.top, 232 + c.growth);
      EXPECT_EQ(frame.left, (1024 - 320) / 2);  // centred on the screen
      // Half a pixel is dropped by the integer division: with a growth of 29 the top is 507 / 2 =
      // 253.
      EXPECT_EQ(frame.top, (768 - 232 - c.growth) / 2);
      EXPECT_EQ(place(kLabelText).top, 74);
      // The top of the label stays and its bottom moves, to 74 + 15 + 18 = 107 for three lines.
      // The controls below move by the same 18 pixels, so the gaps between them are kept, and the
      // panel above doesn't move.
      EXPECT_EQ(place(kLabelText).bottom, 74 + 15 + c.growth);
      EXPECT_EQ(place(kPanelTop).bottom, 60);
      EXPECT_EQ(place(kComboBoxUserName).top, 109 + c.growth);
      EXPECT_EQ(place(kLabelPassword).top, 139 + c.growth);
      EXPECT_EQ(place(IDOK).top, 199 + c.growth);
      EXPECT_EQ(place(IDCANCEL).bottom, 224 + c.growth);
      // The caption carries the help button.
      EXPECT_NE(form->GetExStyle() & WS_EX_CONTEXTHELP, 0u);
      p.Click(IDCANCEL);
    });
    EXPECT_FALSE(dialog.Execute());
  }
  const win::LOGFONTW font = TFormCredentials::DialogFont();
  EXPECT_EQ(win::FaceName(font), u"MS Shell Dlg 2");
  // A negative lfHeight asks for the height of the characters without the leading above them, in
  // line with the 11 pixels used for the label.
  EXPECT_EQ(font.lfHeight, -11);
}

TEST_F(CredentialsDialogTest, OnShowDialogGetsThePromptOnTheScreenBeforeThePersonActs) {
  std::vector<std::string> order;
  HWND prompt = nullptr;
  std::thread::id ranOn;
  // Both handlers and the script add to the same list, which makes the order visible: the form is
  // prepared, then the prompt is on the screen, and only then does the person act.
  dialog.OnShowForm = [&](TFormCredentials&) { order.push_back("form"); };
  dialog.OnShowDialog = [&](HWND window) {
    prompt = window;
    ranOn = std::this_thread::get_id();
    EXPECT_TRUE(IsWindowVisible(window));
    order.push_back("dialog");
  };
  // The second run shows that the watching doesn't wear off after the first prompt. The list is
  // emptied between runs, otherwise the expected three entries would become six.
  for (int run = 0; run < 2; ++run) {  // each Execute watches afresh
    order.clear();
    UiDriver::Current().ExpectDialog(kFormCredentialsTemplate, [&](DialogPlayer& p) {
      order.push_back("person");
      // The window handed to the event must be the very one the person is using, not some other
      // dialog.
      EXPECT_EQ(p.Hwnd(), prompt);
      p.Type(kComboBoxUserName, "bert").Type(kEditPassword, "x").Click(IDOK);
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(order, (std::vector<std::string>{"form", "dialog", "person"}));
    // The event has to run on the thread that called Execute: handlers touch windows and local
    // variables without any locking.
    EXPECT_EQ(ranOn, std::this_thread::get_id());
  }

  // An event that fails: the prompt still runs to its end, then the caller hears of it.
  dialog.OnShowDialog = [](HWND) { throw std::runtime_error("event failed"); };
  // The event throws while the prompt is open, yet the person can still type and press OK. The
  // exception comes out of Execute afterwards.
  Answer("anna", "x", IDOK);
  EXPECT_THROW(dialog.Execute(), std::runtime_error);
}

// "#32770" is the window class of system dialogs. The first row is a full match and each row after
// it spoils one property, so a check dropped from IsCredentialsPrompt shows up as its own failure.
// The longer "#327700" makes sure the class is compared as a whole and not as a prefix.
TEST(PromptWatcher, KnowsThePromptByItsLook) {
  const struct {
    ShownWindow window;
    bool prompt;
  } cases[] = {
      {{nullptr, "#32770", DS_MODALFRAME, true, true}, true},
      {{nullptr, "#32770", DS_MODALFRAME, false, true}, false},  // hidden
      {{nullptr, "#32770", 0, true, true}, false},               // no modal frame
      {{nullptr, "#32770", DS_MODALFRAME, true, false}, false},  // disabled
      {{nullptr, "#327700", DS_MODALFRAME, true, true}, false},  // another class
  };
  for (const auto& c : cases) EXPECT_EQ(IsCredentialsPrompt(c.window), c.prompt);
}

TEST(Picture, XpmReaderRefusesWhatDoesNotAddUp) {
  // The header gives width, height, number of colours and characters per pixel. After it come the
  // colour lines and then one text for each row of pixels, so "ab" is a red pixel followed by a
  // green one. Hex digits may be in either case.
  const char* const good[] = {"2 1 2 1", "a c #FF0000", "b c #00ff00", "ab"};
  const TPicture picture = ReadXpm(good, std::size(good));
  ASSERT_FALSE(picture.Empty());
  EXPECT_EQ(picture.Pixel(0, 0), 0xFF0000u);
  EXPECT_EQ(picture.Pixel(1, 0), 0x00FF00u);
  // Reading outside the picture gives 0 and no error. Column 2 is the first one outside, as
  // columns count from 0.
  EXPECT_EQ(picture.Pixel(2, 0), 0u);  // outside
  // Bad data gives an empty picture, not an exception, so callers have to test Empty(). The reader
  // must check the number of lines, their lengths and null pointers before it uses them.
  const std::vector<std::vector<const char*>> bad = {
      {"2 1 2 1", "a c #FF0000", "b c #00FF00"},         // a row missing
      {"2 1 2 1", "a c #FF0000", "b c #00FF00", "ac"},   // unknown key
      {"2 1 2 1", "a c #FF0000", "b c #GG0000", "ab"},   // not a colour
      {"2 1 2 1", "a c #FF0000", "b c #FF00", "ab"},     // short colour
      {"2 1 2 1", "a c #FF0000", "b c #00FF00", "abb"},  // row too long
      {"0 1 1 1", "a c #FF0000", ""},                    // no width
      {"5000 1 1 1", "a c #FF0000", "a"},                // beyond the limit
      {"2 1 1", "a c #FF0000", "aa"},                    // header cut short
      {"2 1 1 1", "a c #FF0000", nullptr},               // a hole
  };
  for (std::size_t i = 0; i < bad.size(); ++i)
    EXPECT_TRUE(ReadXpm(bad[i].data(), bad[i].size()).Empty()) << i;
  // A picture of 3 by 3 needs nine pixels and gets eight.
  EXPECT_TRUE(TPicture(3, 3, std::vector<std::uint32_t>(8)).Empty());  // pixels short
}

TEST(CredentialsDialog, PropertiesAndAssign) {
  TCredentialsDialog a;
  // Texts that are too long are cut and not refused: the caption to 128 characters, the message to
  // 32767.
  a.SetCaption(std::string(200, 'c'));
  EXPECT_EQ(a.Caption(), std::string(128, 'c'));
  a.SetText(std::string(40000, 't'));
  EXPECT_EQ(a.Text().size(), 32767u);
  a.UserName = "anna";
  a.DomainName = "HOME";
  a.SetPassword("pw");
  a.Options.showSaveCheckBox = true;
  EXPECT_EQ(GetFullUserName(a), "HOME\\anna");
  TCredentialsDialog b;
  b.DomainName = "KEEP";
  // Assign copies the user name, password and options but not the domain, so b keeps its own. Code
  // that needs the complete account has to copy DomainName separately.
  b.Assign(a);
  EXPECT_EQ(b.DomainName, "KEEP");
  EXPECT_EQ(b.UserName, "anna");
  EXPECT_EQ(b.Password(), "pw");
  EXPECT_EQ(b.Options, a.Options);
  // The split is at the first backslash, and later ones stay part of the user name.
  SetFullUserName(b, "D\\x\\y");
  EXPECT_EQ(b.DomainName, "D");
  EXPECT_EQ(b.UserName, "x\\y");
}

TEST(Groups, TableOfCases) {
  // The "sudo" group holds an empty name and a second anna; neither may appear in the result.
  const FakeGroups db({{"sudo", {"root", "anna", "", "anna"}},
                       {"wheel", {"carl"}},
                       {"users", {"zoe", "bert"}},
                       {"empty", {}}});
  const struct {
    GroupSettings settings;
    std::vector<std::string> admins;
    std::vector<std::string> users;
  } cases[] = {
      {{"sudo", "users"}, {"anna", "root"}, {"bert", "zoe"}},
      {{"wheel", "empty"}, {"carl"}, {}},
      {{"missing", "missing"}, {}, {}},
      {{"", ""}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings.administrators);
    EXPECT_EQ(ListAdministrators(db, c.settings), c.admins);
    EXPECT_EQ(ListLocalUsers(db, c.settings), c.users);
    // The expected answer is derived from the list of administrators in the same row. The empty
    // name is asked for too: it must not count as an administrator even though the raw "sudo"
    // group contains it.
    for (const std::string name : {"anna", "carl", "zoe", ""}) {
      const bool expected = std::find(c.admins.begin(), c.admins.end(), name) != c.admins.end();
      EXPECT_EQ(IsAdministrator(db, c.settings, name), expected) << name;
    }
  }
}

TEST(Groups, SystemDatabaseKnowsTheCurrentUser) {
  // This test reads the real accounts of the machine, so nothing can be expected about particular
  // names, only that the different lookups agree with each other.
  const std::string me = win::CurrentUserName();
  ASSERT_FALSE(me.empty());
  const std::vector<std::string> groups = win::UserGroupNames(me);
  ASSERT_FALSE(groups.empty());
  // The user's primary group lists the user, through the system database as the form does.
  bool found = false;
  for (const std::string& group : groups) {
    const auto members = ListGroup(SystemGroupDatabase(), group);
    // One group that lists the user is enough, so a hit is kept through the rest of the loop.
    found = found || std::find(members.begin(), members.end(), me) != members.end();
  }
  EXPECT_TRUE(found);
  EXPECT_TRUE(SystemGroupDatabase().Members("no-such-group-here").empty());
  EXPECT_TRUE(win::UserGroupNames("no-such-user-here").empty());
}

TEST(LogonCheck, RefusesWithoutAUserAndThroughPamForUnknownAccounts) {
  FakeAuthenticator fake;
  // The domain and password fit, so it is the empty user name that causes the refusal. The
  // authenticator isn't even asked, as the count of 0 shows.
  EXPECT_FALSE(CheckCredentials("HOME", "", "s3cret!", &fake));
  EXPECT_EQ(fake.calls, 0);
  // The real check: an account that does not exist never logs on.
  EXPECT_FALSE(CheckCredentials("", "no-such-user-here", "x"));
  EXPECT_FALSE(PamAuthenticator("no-such-service-here").Authenticate("", "root", "x"));
  EXPECT_FALSE(CheckCredentials("HOME", "root", "x"));  // a domain names no local account
}

TEST(LogonCheck, HandsOutTheIdentityOfTheAccountThatLoggedOn) {
  // Lets in any local account whose password is "pw".
  class AnyAccount : public Authenticator {
   public:
    // The domain and user are ignored here on purpose. The refusals below for a domain, an unknown
    // account and an empty user can then only come from CheckCredentials itself.
    bool Authenticate(const std::string&, const std::string&,
                      const std::string& password) override {
      return password == "pw";
    }
  } check;
  const std::string me = win::CurrentUserName();
  win::UserToken token;
  // The account running the test is used because it surely exists, and its identity can be
  // compared with the effective user ID of the process.
  ASSERT_TRUE(CheckCredentials("", me, "pw", token, &check));
  EXPECT_TRUE(token.Valid());
  EXPECT_EQ(token.User(), me);
  EXPECT_EQ(token.UserId(), static_cast<std::uint32_t>(::geteuid()));
  EXPECT_FALSE(token.Groups().empty());
  // Every refusal leaves the token closed, also one that held an identity before.
  const struct {
    std::string domain, user, password;
  } refused[] = {
      {"", me, "wrong"}, {"", "no-such-user-here", "pw"}, {"HOME", me, "pw"}, {"", "", "pw"}};
  for (const auto& r : refused) {
    SCOPED_TRACE(r.domain + "\\" + r.user);
    // The token gets a valid identity again in each round. Otherwise it would still be closed from
    // the round before, and a refusal that forgot to clear it would go unnoticed.
    token = win::UserToken::ForAccount(me);
    EXPECT_FALSE(CheckCredentials(r.domain, r.user, r.password, token, &check));
    EXPECT_FALSE(token.Valid());
    EXPECT_TRUE(token.User().empty());
  }
}

TEST(Wipe, PasswordBufferIsZeroedBeforeItIsGivenUp) {
  // 64 characters are too long for the space inside the string object itself, so the secret lies
  // in a buffer on the heap, where leftovers can be looked for.
  std::string secret(64, 'p');
  secret = "short";  // a shorter value over a longer secret keeps its old bytes
  const char* const data = secret.data();
  // Taken before the wipe, since the whole buffer has to be zero and not just the five characters
  // of "short".
  const std::size_t capacity = secret.capacity();
  WipeString(secret);
  EXPECT_TRUE(secret.empty());
  // The loop below reads through the old pointer, so the string must still own that buffer. ASSERT
  // stops the test here if it has been replaced.
  ASSERT_EQ(secret.data(), data);
  for (std::size_t i = 0; i < capacity; ++i) ASSERT_EQ(data[i], '\0') << i;

  TCredentialsDialog dialog;
  dialog.SetPassword(std::string(40, 'q'));
  // This depends on Password() returning a reference to the dialog's own string and on
  // ClearPassword keeping the buffer. A copy returned by value would leave the pointer dangling.
  const char* const kept = dialog.Password().data();
  const std::size_t keptCapacity = dialog.Password().capacity();
  dialog.ClearPassword();
  EXPECT_TRUE(dialog.Password().empty());
  for (std::size_t i = 0; i < keptCapacity; ++i) ASSERT_EQ(kept[i], '\0') << i;
}

}  // namespace
}  // namespace credentials
