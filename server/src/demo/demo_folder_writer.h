#pragma once

#include "bundles/bundle_row.h"
#include "bundles/picture_row.h"
#include "demo/demo_pictures.h"

#include <vector>

namespace zserver {

class Database;
class PictureStorage;

// Writes one demo folder with its pictures, drawing the pictures on a few threads.
class DemoFolderWriter {
public:
    struct Picture {
        DemoPictures::Recipe recipe;
        PictureRow row; // name, username, states, texts, created_at; ids are filled in here
    };

    DemoFolderWriter(Database& database, const PictureStorage& storage)
        : m_database(database), m_storage(storage) {}

    void write(const BundleRow& folder, std::vector<Picture> pictures);

private:
    Database& m_database;
    const PictureStorage& m_storage;
};

} // namespace zserver
