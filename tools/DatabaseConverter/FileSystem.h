#pragma once

class QFile;
class QString;

// What makes a written, renamed or removed file last through a power loss.
namespace FileSystem {

// Writes the file's buffers out and waits until the device holds them.
bool syncFile(QFile& file);

// A new, renamed or removed file lasts only once its folder's entry does: syncs the folder that
// holds `path` (the folder of the file a link names, for a link).
bool syncFolderOf(const QString& path);

} // namespace FileSystem
