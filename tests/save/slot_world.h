// A world for the slot files: fresh save folder with every slot file created, the
// fixture catalogue, and campaign data components started as a scene starts them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "data/catalogue.h"
#include "data/sc_info.h"
#include "engine/codec.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "save/save_file.h"
#include "support/world.h"

class SlotWorld : public ::testing::Test {
protected:
    testing_support::World world;
    sc_language& lang = world->create_object("Language").add_component<sc_language>();
    Catalogue catalogue;

    SlotWorld() {
        engine::clear_log();
        SaveFolder(world.data_dir).CreateMissingFiles();
        engine::FieldReport report;
        EXPECT_TRUE(
            LoadCatalogue(std::filesystem::path(RAVEN_FIXTURES_DIR) / "catalogue/small", catalogue, report));
        // What the slot files hold beyond the small catalogue: banners, books, body
        // types, named characters with their situations, the player's body parts.
        CampaignCatalogue& c = catalogue.campaign;
        c.flag.resize(3);
        c.book.resize(2);
        c.body_type.resize(2);
        c.unit.resize(4);
        c.unit_info.resize(4);
        for (int i = 0; i < 4; ++i) {
            c.unit[static_cast<std::size_t>(i)].unit_info = i;
            c.unit_info[static_cast<std::size_t>(i)].building = 10 + i;
        }
        c.inventory.resize(6);
        c.clan[1].index = 1;
        c.mod_type[0].save_clans = {0, 1};
        c.clan[0].units[0].body.assign(6, ClassInt{{0}});
    }

    engine::Settings& settings() { return world->settings(); }
    /// Slot 0 holds a campaign; its main file, unless a test writes another, changes
    /// nothing that the scene gives.
    void SetSaved() {
        settings().set_int("0save", 1);
        if (engine::read_file(world.data_dir / "SM0.xml").value_or("").empty()) {
            PutXml("SM0.xml", "<root prc=\"0\" />");
        }
    }

    /// An "Info" as a scene brings it: scene data first (the catalogue, then `setup`),
    /// then its start, which reads the main file of slot 0.
    sc_info& Start(const std::function<void(sc_info&)>& setup = {}, const std::string& name = "Info") {
        engine::GameObject& o = world->create_object(name);
        o.set_active(false);
        sc_info& info = o.add_component<sc_info>();
        info.TakeCatalogue(catalogue.campaign);
        if (setup) {
            setup(info);
        }
        o.set_active(true);
        return info;
    }

    std::unique_ptr<pugi::xml_document> Doc(const std::string& file) {
        const std::optional<std::string> content = engine::read_file(world.data_dir / file);
        return content ? DecodeSaveDocument(*content) : nullptr;
    }
    std::string Xml(const std::string& file) {
        const auto doc = Doc(file);
        return doc ? SaveXmlText(*doc) : std::string();
    }
    void PutXml(const std::string& file, const std::string& xml) {
        ASSERT_TRUE(engine::write_file_atomic(world.data_dir / file, engine::base64_encode(xml)));
    }
    /// The field `name` of the component as its record writer gives it.
    static engine::Json Field(sc_info& info, const std::string& name) {
        return engine::write_record(info)[name];
    }
};
