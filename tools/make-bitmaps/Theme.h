// The panel's look: a dark charcoal front with amber highlights and pale
// LCD-style readouts for the black display text.
#pragma once

#include "Canvas.h"

namespace theme {

inline const Rgb panel{36, 38, 43};
inline const Rgb panelLight{47, 50, 56};
inline const Rgb groove{22, 23, 27};
inline const Rgb edge{62, 66, 74};
inline const Rgb label{186, 190, 198};
inline const Rgb dimLabel{128, 133, 142};
inline const Rgb accent{240, 160, 48};
inline const Rgb accentDark{120, 78, 22};
inline const Rgb white{236, 238, 240};
inline const Rgb lcd{206, 214, 190};
inline const Rgb lcdTime{222, 208, 170};
inline const Rgb lcdEdge{150, 158, 136};
inline const Rgb ledGreen{80, 220, 90};
inline const Rgb ledYellow{240, 210, 60};
inline const Rgb ledRed{240, 70, 50};
inline const Rgb ledCyan{70, 200, 230};

} // namespace theme
