// Screen readers see the skin's own controls through interfaces of their own:
// Qt knows nothing of a caption that is a button, a list it does not draw, or a
// panel named by its title. Installed once for the process by the first skinned
// control, so every window built from them is covered.
#pragma once

void InstallSkinAccessibility();
