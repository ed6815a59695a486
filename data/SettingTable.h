#pragma once
// Every plain setting of a mouse, described once: a word, a kind, the values
// it takes, its captions in the text table, which models take it and the
// family call that reads and writes it. The bridge reads and writes settings
// through this table only; harrierctl's get/set and its capability listing,
// and the pages' standard controls, are built from it. A setting with
// parts (CPI levels, lighting zones, buttons, macros) has its own path.
#include <QString>
#include <QStringList>
#include <QVector>

class USBDriverManger;

namespace SettingTable {

enum class Kind {
    Choice, // one of a few named values
    Range,  // a whole number between two limits
};

struct Choice
{
    int value;        // what the family call takes and answers
    const char *word; // what harrierctl takes and prints
    int caption;      // its caption in the text table
};

struct Setting
{
    const char *id;    // harrierctl's word, and the D-Bus SettingChanged name
    const char *title; // harrierctl's English heading
    const char *unit;  // printed after the value; may be empty
    const char *help;  // one line for harrierctl's help
    Kind kind;
    int caption;       // the page's caption in the text table
    QVector<Choice> choices; // Kind::Choice
    int minimum;       // Kind::Range
    int maximum;
    // Which models take it.
    bool (*takes)(int mouseType);
    // The family's call: false when the mouse did not answer or refused.
    bool (*read)(USBDriverManger &manager, int bank, int *value);
    bool (*write)(USBDriverManger &manager, int bank, int value);
};

// Every described setting, in the order harrierctl lists them.
const QVector<Setting> &all();
// The setting with this word, or nullptr.
const Setting *find(const QString &id);
// The settings this model takes.
QVector<const Setting *> takenBy(int mouseType);

// Whether the setting takes this value at all.
bool accepts(const Setting &setting, int value);
// The value of a word harrierctl was given ("1000", "apm", "80"); false when none.
bool parse(const Setting &setting, const QString &word, int *value);
// The word for a value: the choice's word, or the number.
QString word(const Setting &setting, int value);
// What it takes, for messages: "125, 250, 500 or 1000", "5 to 100".
QString valuesText(const Setting &setting);
// Every word of the table's settings, for "set"'s help.
QStringList ids();

} // namespace SettingTable
