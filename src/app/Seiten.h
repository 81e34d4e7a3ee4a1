#pragma once

// Registers the page and window classes of the program with the workspace's router. Each
// page or window enters here when it is built; routes to others show an empty page.
void seitenRegistrieren();
