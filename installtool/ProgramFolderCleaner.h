#pragma once

#include "ProgramFolder.h"

namespace wendrel {

// Empties the program folder at removal: the folders Database, Help, Resource and
// String, the file debug.xml, then every remaining entry except Wendrel's own
// executable. Each deletion is silent; one that fails does not stop the next.
// Symbolic links are removed as links: what they point to is never touched.
class ProgramFolderCleaner {
public:
    explicit ProgramFolderCleaner(const ProgramFolder& folder);

    // True when the folder holds Setup.ini beside Wendrel, the sign of an
    // installation; a stray copy of Wendrel elsewhere must not empty its folder.
    bool looksInstalled() const;

    void empty() const;

private:
    const ProgramFolder& m_folder;
};

}  // namespace wendrel
