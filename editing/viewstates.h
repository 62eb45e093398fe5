#pragma once
// What the edit model, the renderer and the XML writers agree on about a view's state. Each
// rule stands here once, so a sense the rendering numbers is the sense the XML numbers and
// the model counts.
//
// States (editenums.h): a deleted view (deleted, or new and deleted) is never shown, edited
// or stored again; a merged translation lives on inside the one it was merged into, so it is
// counted among the sense's translations but never shown.

class CEditSense;
class CEditTStruct;

namespace viewstates {

// Deleted, or new and deleted.
bool IsDeleted(int state);

// The state a change leaves a view in: changed, except that a deleted or merged view keeps
// its state, so no later change (a renamed headword, say) brings it back to be stored.
int Changed(int state);

// The part of speech of the sense's source word (the sense's own without a word).
int PosOf(const CEditSense& sense);

// A sense the entry counts: not deleted, and of a part of speech other than 24 (a sense the
// entry keeps but never shows).
bool CountsSense(const CEditSense& sense);

// A sense a rendering or an XML writer shows: one the entry counts, and one of the active
// dictionary when the flags ask for the active dictionary only (kRenderActiveOnly).
bool ShowsSense(const CEditSense& sense, int flags);

// As loaded: neither the sense nor any of its translations changed since the load.
bool Untouched(const CEditSense& sense);

// A translation the sense counts: not deleted (a merged one still counts).
bool CountsTranslation(const CEditTStruct& translation);

// A translation that is shown: neither deleted nor merged into another.
bool ShowsTranslation(const CEditTStruct& translation);

// A translation a rendering or an XML writer writes: shown, and its text is not "0" (the
// text a translation has that stands for none).
bool WritesTranslation(CEditTStruct& translation);

}  // namespace viewstates
