#pragma once
// The toolkit's own texts (the stake field's context menu, the standard buttons of message
// boxes) in Japanese, like the rest of the program.

// Installs Qt's Japanese translation, whatever the system's language: the program speaks
// only Japanese, and a menu in another language beside it would read as a foreign part.
// Looked for where Qt keeps its translations, then in translations/ beside the program.
// False, and nothing changes, where neither has it.
bool LoadToolkitTranslation();
