#pragma once
// Compiles the transfer data of one translation into the form the translation engine reads.
//
// A translation (transpart) carries its conditions (@316: one expression, or a list whose
// first element is the head word's condition and the others the frame slots'), the target
// realisation of each frame slot (@597) and its transfer features (@698). The compiler
// writes the cases list (@985: the head's node pattern, then one per frame slot) and the
// goal conjunction (@1086), and rewrites the target text (@4) of reflexive targets
// ("sich :: ...") and, with an English source, of particle verbs ("hin(X) : Y").
//
// Problems are reported on standard output as "SemError in <source part>: ... !" lines and
// compilation goes on. A result that does not fit its record field is reported the same way
// and never cut into the field: the goals stay empty, the cases become "[_]" and the target
// text keeps its old value. Goals that do not fit make the call answer -1: without them
// the translation would apply unconditionally, so such a record must not be stored. The source part
// number printed is the one the record holds when the compiler runs.
//
// Each call draws its fresh variables A1, A2, ... from a counter of its own, so calls are
// independent and the same input always compiles to the same text.

struct transpart;

// kind: the target's part of speech (1 verb, 3 noun, 4 adjective). frame: the source
// frame (@608 of the sense's first source part), slotCount: CountFrameSlots of it. Language
// codes: 0 German, 1 English, 2 Spanish, 3 Italian, 4 French, 5 Dutch. 0, or -1 when the
// goals did not fit.
int CompileTransferConditions(transpart* record, int kind, int slotCount, const char* frame,
                              int sourceLanguage, int targetLanguage);
