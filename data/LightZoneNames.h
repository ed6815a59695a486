#pragma once
// The light zones of a model as the lighting page names them, and the words
// harrierctl takes for them. A model has one zone ("main") or two: the
// first group (the wheel light, or the logo on models with a light strip)
// and the second ("main": the logo or the light strip).
#include <QString>
#include <QStringList>

namespace LightZoneNames {

// The text-table caption of a zone on the lighting page.
int caption(int mouseType, bool firstGroup);
// The words harrierctl's --zone takes for it: the caption's short name
// ("wheel", "logo", "strip") and the older "wheel" / "main".
QStringList words(int mouseType, bool firstGroup);

} // namespace LightZoneNames
