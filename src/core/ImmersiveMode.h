#pragma once
// The phone's immersive full-screen mode, asked for again after anything
// that may have brought the system bars back (a resume, a native alert).

// Asks the platform again for the immersive full-screen mode, and says so on
// the console ("#KWBN# RIS").
void restoreImmersiveSticky();
