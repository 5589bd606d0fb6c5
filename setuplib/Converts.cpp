/*
 * Rewrites folder tags in a text by literal find-and-replace, driven by constant tables of pairs.
 * Pairs sit in groups, and groups in sections, each with a substring guard. A guard is tested
 * once, against the text as rewritten so far, and a failing guard skips every pair under it.
 * ExpandFolderMacros runs a flat list of groups in table order, while both compress functions
 * build a section list on each call and differ in the groups they include and in what the
 * temporary folder becomes. Every find string ends in ">", so a pair for "<S>" never touches
 * "<S2>" or "<SDL>".
 */
#include "Converts.h"

#include "Strutil.h"

#include <vector>

namespace
{
// One literal rewrite. In every table here both fields are string literals, so the pointers stay
// valid for the whole run.
struct MacroPair
{
    const char* szFind;
    const char* szReplacement;
};

// A run of pairs applied only when the text converted so far contains the
// guard (case-sensitive). An empty guard always applies.
struct MacroGroup
{
    const char* szGuard;
    std::vector<MacroPair> pairs;
};

// Outer guard, then inner groups with their own guards.
struct MacroSection
{
    const char* szGuard;
    std::vector<MacroGroup> groups;
};

bool HasGuard(const CStringEx& strText, const char* szGuard)
{
    return *szGuard == '\0' || ContainsString(strText, szGuard, 1);
}

// The guard is tested once, before the first pair and not between pairs, so a group whose own
// rewrites remove its guard still runs to its end.
void ApplyGroup(CStringEx& strText, const MacroGroup& group)
{
    if (!HasGuard(strText, group.szGuard))
        return;
    // Pairs run in table order, each over the whole text as the pairs before it left it; every
    // occurrence is rewritten, not only the first.
    for (const MacroPair& pair : group.pairs)
        strText = ReplaceAll(strText, pair.szFind, pair.szReplacement, 0);
}

// Works on its own copy of the text and returns it, so the caller's string is never changed.
CStringEx ApplySections(CStringEx strText, const std::vector<MacroSection>& sections)
{
    for (const MacroSection& section : sections)
    {
        // A guard can be met by an earlier section's output. For "<Target Folder>\bin", the "<T"
        // and "<Ta" guards pass and the text becomes "<D>\bin"; the "<Te" group is then skipped,
        // and the later "<D" section passes only through "<D>", where the desktop pair finds
        // nothing.
        if (!HasGuard(strText, section.szGuard))
            continue;
        for (const MacroGroup& group : section.groups)
            ApplyGroup(strText, group);
    }
    return strText;
}

// Expansion, in order of application: "<BDE>" is expanded in two places,
// and both "<SDL>" and "<SDL:>" have the same long form.
const std::vector<MacroGroup> kExpansion = {
    {"<S",
     {{"<S>", "<Source Folder>"},
      {"<S2>", "<Source Folder Dbl Slash>"},
      {"<SDL>", "<Source Drive Letter:>"},
      {"<SDL:>", "<Source Drive Letter:>"},
      {"<SND>", "<Source Folder No Drive Letter>"},
      {"<SND2>", "<Source Folder No Drive Letter Dbl Slash>"},
      {"<SF>", "<Shared Folder>"},
      {"<SF2>", "<Shared Folder Dbl Slash>"},
      {"<SFR>", "<Shared Folder Residual>"},
      {"<SFR2>", "<Shared Folder Residual Dbl Slash>"},
      {"<SFDL>", "<Shared Drive Letter>"},
      {"<SFDL:>", "<Shared Drive Letter:>"}}},
    {"<D",
     {{"<D>", "<Target Folder>"},
      {"<D2>", "<Target Folder Dbl Slash>"},
      {"<DR>", "<Target Folder Residual>"},
      {"<DR2>", "<Target Folder Residual Dbl Slash>"},
      {"<DL>", "<Target Drive Letter>"},
      {"<DL:>", "<Target Drive Letter:>"}}},
    {"<W",
     {{"<W>", "<Windows Folder>"},
      {"<W2>", "<Windows Folder Dbl Slash>"},
      {"<WR>", "<Windows Folder Residual>"},
      {"<WR2>", "<Windows Folder Residual Dbl Slash>"},
      {"<WDL:>", "<Windows Drive Letter:>"},
      {"<WDL>", "<Windows Drive Letter>"},
      {"<WPF>", "<Windows Program Files Folder>"},
      {"<WPF_R>", "<Windows Program Files Folder Residual>"},
      {"<WPF_2>", "<Windows Program Files Folder Dbl Slash>"},
      {"<WPF_R2>", "<Windows Program Files Folder Residual Dbl Slash>"}}},
    {"<F",
     {{"<F>", "<Fonts Folder>"},
      {"<F2>", "<Fonts Folder Dbl Slash>"},
      {"<FR>", "<Fonts Folder Residual>"},
      {"<FR2>", "<Fonts Folder Residual Dbl Slash>"}}},
    {"<Y",
     {{"<Y>", "<Windows System Folder>"},
      {"<Y2>", "<Windows System Folder Dbl Slash>"},
      {"<YR>", "<Windows System Folder Residual>"},
      {"<YR2>", "<Windows System Folder Residual Dbl Slash>"}}},
    {"<T",
     {{"<T>", "<Temporary Folder>"},
      {"<T2>", "<Temporary Folder Dbl Slash>"},
      {"<TR>", "<Temporary Folder Residual>"},
      {"<TR2>", "<Temporary Folder Residual Dbl Slash>"}}},
    {"<N",
     {{"<N>", "<User's Name>"},
      {"<ND>", "<Target Folder No Drive Letter>"},
      {"<ND2>", "<Target Folder No Drive Letter Dbl Slash>"},
      {"<NV9>", "<Penvora 9 Destination Folder>"}}},
    {"<P", {{"<P>", "<Personal Folder>"}, {"<P_2>", "<Personal Folder Dbl Slash>"}, {"<PN>", "<User's phone number>"}}},
    {"<V", {{"<VRT>", "<Vendaro Runtime Folder>"}}},
    {"<B", {{"<BDE>", "<BDE Folder>"}}},
    {"<C", {{"<C>", "<User's Company>"}}},
    {"<B", {{"<BDE>", "<BDE Folder>"}}},
    {"<L", {{"<L>", "<User's Log file>"}}},
    {"<K", {{"<K>", "<Desktop Folder>"}}},
    {"<U", {{"<U>", "<Startup Folder>"}}},
    {"<R", {{"<R>", "<Start Menu Folder>"}}},
    {"<O", {{"<O>", "<Start Menu Programs Folder>"}}},
    {"<G", {{"<G>", "<Project Shortcut Folder>"}}},
    {"<CU", {{"<CUSTOM>", "<Custom Destination>"}}},
};

// "<SDL>" and "<SDL:>" share one long form, which goes back to "<SDL>"; the
// pair kept for "<SDL:>" finds nothing left to replace.
const MacroGroup kSourceCompression = {"<So",
                                       {{"<Source Folder>", "<S>"},
                                        {"<Source Folder Dbl Slash>", "<S2>"},
                                        {"<Source Drive Letter:>", "<SDL>"},
                                        {"<Source Drive Letter:>", "<SDL>"},
                                        {"<Source Folder No Drive Letter>", "<SND>"},
                                        {"<Source Folder No Drive Letter Dbl Slash>", "<SND2>"}}};
// Both drive-letter forms keep separate short tags here, unlike the source drive letter, whose two
// short tags share one long form.
const MacroGroup kSharedCompression = {"<Sh",
                                       {{"<Shared Folder>", "<SF>"},
                                        {"<Shared Folder Dbl Slash>", "<SF2>"},
                                        {"<Shared Folder Residual>", "<SFR>"},
                                        {"<Shared Folder Residual Dbl Slash>", "<SFR2>"},
                                        {"<Shared Drive Letter>", "<SFDL>"},
                                        {"<Shared Drive Letter:>", "<SFDL:>"}}};
// The short tags "<U>", "<R>" and "<O>" do not begin with "<S"; the group sits in the "<S" section
// because all its long forms begin with "<Start".
const MacroGroup kStartCompression = {
    "<St", {{"<Startup Folder>", "<U>"}, {"<Start Menu Folder>", "<R>"}, {"<Start Menu Programs Folder>", "<O>"}}};
// The "No Drive Letter" forms, which expansion makes from "<ND>" and "<ND2>", compress here
// because their long forms begin with "<Target", not "<N".
const MacroGroup kTargetCompression = {"<Ta",
                                       {{"<Target Folder>", "<D>"},
                                        {"<Target Folder Dbl Slash>", "<D2>"},
                                        {"<Target Folder Residual>", "<DR>"},
                                        {"<Target Folder Residual Dbl Slash>", "<DR2>"},
                                        {"<Target Drive Letter>", "<DL>"},
                                        {"<Target Drive Letter:>", "<DL:>"},
                                        {"<Target Folder No Drive Letter>", "<ND>"},
                                        {"<Target Folder No Drive Letter Dbl Slash>", "<ND2>"}}};
// The generic compression writes the temporary folder as a Temp directory on
// the Windows drive.
MacroGroup TemporaryCompression(const char* szTemporaryFolder)
{
    // Only the plain temporary folder takes the caller's text; the double-slash and residual forms
    // always go back to their own tags. The group keeps the pointer it is given, so the argument
    // must outlive it, as the literals passed by both callers do.
    return {"<Te",
            {{"<Temporary Folder>", szTemporaryFolder},
             {"<Temporary Folder Dbl Slash>", "<T2>"},
             {"<Temporary Folder Residual>", "<TR>"},
             {"<Temporary Folder Residual Dbl Slash>", "<TR2>"}}};
}
// An empty guard is enough, since this group only runs under the "<W" section guard. The system
// folder forms, whose short tags begin with "<Y", are compressed here because their long forms
// begin with "<Windows".
const MacroGroup kWindowsCompression = {"",
                                        {{"<Windows Folder>", "<W>"},
                                         {"<Windows Folder Dbl Slash>", "<W2>"},
                                         {"<Windows Folder Residual>", "<WR>"},
                                         {"<Windows Folder Residual Dbl Slash>", "<WR2>"},
                                         {"<Windows Drive Letter:>", "<WDL:>"},
                                         {"<Windows Drive Letter>", "<WDL>"},
                                         {"<Windows System Folder>", "<Y>"},
                                         {"<Windows System Folder Dbl Slash>", "<Y2>"},
                                         {"<Windows System Folder Residual>", "<YR>"},
                                         {"<Windows System Folder Residual Dbl Slash>", "<YR2>"},
                                         {"<Windows Program Files Folder>", "<WPF>"},
                                         {"<Windows Program Files Folder Residual>", "<WPF_R>"},
                                         {"<Windows Program Files Folder Dbl Slash>", "<WPF_2>"},
                                         {"<Windows Program Files Folder Residual Dbl Slash>", "<WPF_R2>"}}};
const MacroGroup kFontsCompression = {"",
                                      {{"<Fonts Folder>", "<F>"},
                                       {"<Fonts Folder Dbl Slash>", "<F2>"},
                                       {"<Fonts Folder Residual>", "<FR>"},
                                       {"<Fonts Folder Residual Dbl Slash>", "<FR2>"}}};
// All four long forms begin with "<User's", so the group runs under the "<U" section.
const MacroGroup kUserCompression = {"",
                                     {{"<User's Name>", "<N>"},
                                      {"<User's phone number>", "<PN>"},
                                      {"<User's Company>", "<C>"},
                                      {"<User's Log file>", "<L>"}}};
const MacroGroup kVendaroCompression = {"", {{"<Vendaro Runtime Folder>", "<VRT>"}}};
const MacroGroup kBdeCompression = {"", {{"<BDE Folder>", "<BDE>"}}};
const MacroGroup kDesktopCompression = {"", {{"<Desktop Folder>", "<K>"}}};
// "<Project Shortcut Folder>" is compressed here, not in a "<G" section, because its long form
// begins with "<P".
const MacroGroup kPersonalCompression = {
    "", {{"<Personal Folder>", "<P>"}, {"<Personal Folder Dbl Slash>", "<P_2>"}, {"<Project Shortcut Folder>", "<G>"}}};
// Used only by CompressFolderMacros; the generic variant leaves this long form as it is.
const MacroGroup kProductCompression = {"", {{"<Penvora 9 Destination Folder>", "<NV9>"}}};
const MacroGroup kCustomCompression = {"", {{"<Custom Destination>", "<CUSTOM>"}}};
} // namespace

// No outer sections here: each group's guard is just the first letters of its short tags, so it
// only skips work, and the exact find strings decide every match.
CStringEx ExpandFolderMacros(CStringEx strText)
{
    for (const MacroGroup& group : kExpansion)
        ApplyGroup(strText, group);
    return strText;
}

CStringEx CompressFolderMacros(CStringEx strText)
{
    // The section list and its group copies are rebuilt on each call. The "<T" section runs before
    // "<W", so a tag written by the temporary-folder group is already present when the Windows
    // pairs run; those pairs look only for long forms and leave it alone.
    return ApplySections(strText, {{"<S", {kSourceCompression, kSharedCompression, kStartCompression}},
                                   {"<T", {kTargetCompression, TemporaryCompression("<T>")}},
                                   {"<W", {kWindowsCompression}},
                                   {"<F", {kFontsCompression}},
                                   {"<P", {kProductCompression, kPersonalCompression}},
                                   {"<V", {kVendaroCompression}},
                                   {"<B", {kBdeCompression}},
                                   {"<U", {kUserCompression}},
                                   {"<D", {kDesktopCompression}},
                                   {"<C", {kCustomCompression}}});
}

CStringEx CompressFolderMacrosGeneric(CStringEx strText)
{
    // A text "<Temporary Folder>\x" becomes "<WDL:>\Temp\x": the "<T" and "<Te" guards pass, and
    // the later "<W" section's guard then passes through "<WDL:>", but its pairs match only long
    // forms, so the inserted tag stays short.
    return ApplySections(strText, {{"<S", {kSourceCompression, kSharedCompression, kStartCompression}},
                                   {"<T", {kTargetCompression, TemporaryCompression("<WDL:>\\Temp")}},
                                   {"<W", {kWindowsCompression}},
                                   {"<F", {kFontsCompression}},
                                   {"<P", {kPersonalCompression}},
                                   {"<V", {kVendaroCompression}},
                                   {"<B", {kBdeCompression}},
                                   {"<U", {kUserCompression}},
                                   {"<D", {kDesktopCompression}}});
}
