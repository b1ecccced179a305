// The playthrough script language: one command a line, read into commands
// with their line numbers, or the first line that cannot be read and why.
// Reading checks every argument, so a typo fails before the game starts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qw {

struct ScriptCommand {
    enum class Kind {
        PrefInt,           // pref-int KEY VALUE
        PrefString,        // pref-string KEY "VALUE"
        Clock,             // clock HH:MM[:SS]
        Wait,              // wait SECONDS
        Tap,               // tap X Y
        Drag,              // drag X1 Y1 X2 Y2 [SECONDS]
        Press,             // press "NAME"
        Type,              // type "TEXT"
        Submit,            // submit
        Tilt,              // tilt X Y Z
        Key,               // key NAME
        ExpectText,        // expect-text "TEXT"
        ExpectNoText,      // expect-no-text "TEXT"
        ExpectPuzzle,      // expect-puzzle N
        ExpectPrefInt,     // expect-pref-int KEY VALUE
        ExpectPrefString,  // expect-pref-string KEY "VALUE"
        Screenshot,        // screenshot NAME
        Dump,              // dump
        AdNetwork,         // ad-network fill RATE | ad-network latency SECONDS
        ExpectOpenedUrl,   // expect-opened-url "URL"
        ExpectShared,      // expect-shared "SUBJECT" "TEXT"
        ExpectEvent,       // expect-event "NAME" [PARAM VALUE]
        ExpectFile,        // expect-file "NAME-PATTERN"
        Kill,              // kill
        WaitWithout,       // wait-without SECONDS "TEXT" ["OTHER"]
        ExpectInterstitials,       // expect-interstitials N
        ExpectInterstitialsApart,  // expect-interstitials-apart SECONDS
    };
    // A line written `with-ads COMMAND` or `without-ads COMMAND` plays only
    // when the game runs with the simulated ad network, or with ads off: one
    // journey says what differs for a player who sees ads.
    enum class Ads { Either, With, Without };
    Kind kind = Kind::Dump;
    Ads ads = Ads::Either;
    int line = 0;
    std::string name;             // the key, the text, the element's name, the key name, the screenshot name,
                                  // ad-network's setting, the URL, the share's subject, the event, the pattern
    std::string text;             // pref-string and expect-pref-string values, the share's text, the event's
                                  // parameter, wait-without's other text
    int value = 0;                // ints: pref values, the puzzle number, the count of interstitials
    std::vector<double> numbers;  // coordinates, seconds, the tilt vector, ad-network's value; clock: hour, minute, second
};

struct Script {
    std::vector<ScriptCommand> commands;
    int errorLine = 0;   // 0: the whole script was read
    std::string error;   // what is wrong on errorLine
    bool ok() const { return errorLine == 0; }
};

Script parseScript(std::string_view text);

// The command's word as written in a script ("expect-text").
const char* commandWord(ScriptCommand::Kind kind);
// Commands that set the game up and so may come before the preferences
// without starting the game (pref-int, pref-string, ad-network).
bool isSetupCommand(ScriptCommand::Kind kind);

}  // namespace qw
