#pragma once
// The factory profile records of every model type, as data.
#include <QByteArray>

namespace FactoryRecords {

constexpr int kKorvanSize = 128; // Kestrel family
constexpr int kTernSize = 234;   // Osprey and Wren families

// Sets record to the Kestrel-family factory record of mouseType and returns
// true; a model type the family does not know leaves record untouched.
bool fillKorvan(QByteArray &record, int mouseType);

// The same for the Osprey and Wren families.
bool fillTern(QByteArray &record, int mouseType);

} // namespace FactoryRecords
