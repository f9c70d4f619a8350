// Placeholders of dialogue lines: every insert kind for a man and for a woman, and
// names that carry the placeholder symbols and colour tags.
#include <gtest/gtest.h>

#include <set>

#include "dialogue/dialog_world.h"
#include "engine/gui.h"

namespace {

// Checks the text that the panel puts in place of a placeholder. The fixture gives the player and
// the lord different names, clans and titles, so that an expected value shows whose data was used.
// SetSex then sets both characters and opens the lord's dialogue, which gives the panel its
// respondent, and Insert asks for single values. Tests of whole sets call GetLanguageDialog, which
// fills the inserts into a line.
class DialogInserts : public DialogWorld {
protected:
    sc_global_unit* lord = nullptr;

    DialogInserts() {
        AddPlayer();
        lord = &Add(1, 0, {50, 0, 0}, {G(1, kLord, 1)});
        ClassGlobalMapUnit& r = R(*lord);
        r.commander = G(1, kLord, 1);
        r.old_clan = 2;
        r.name_home = "Keep";
        r.king = 1;
        info.global_unit[0].clan = info.global_unit[0].old_clan = 0;
        info.unit.resize(3);
        info.unit[1].name_text = "Ivan";
        info.unit[2].name_text = "Oleg";
        // Character 1 is the player's, and character 2, linked below, is the lord's; this is how
        // Ivan and Oleg are told apart.
        info.clan[0].units[0].unit = 1;
        ClassGlobalUnit& type = info.clan[1].units[kLord];
        type.unit = 2;
        type.level = 5;
        type.price_index = 2;
        const engine::Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
        for (int c = 0; c < 3; ++c) {
            ClassClan& clan = info.clan[static_cast<std::size_t>(c)];
            clan.name_text = "C" + std::to_string(c);
            clan.color = colours[c];
            // Indices into unit_title: 3 is King, used for the lord because his king field is 1,
            // and 4 is Lord, which the player gets.
            clan.title = {3, 4};
            clan.king = lord->index;
        }
        Use(EnumDialog::Лорд, R"({"element": [0], "nodes": [{}]})");
    }

    // Both characters get the same sex, 0 for a man, so the expected text does not depend on the
    // unit a row names. The dialogue is opened last, after the data it may read.
    void SetSex(int man) {
        info.clan[0].units[0].man = man;
        info.clan[1].units[kLord].man = man;
        windows.OpenDialog(EnumDialog::Лорд, *lord, false);
    }
    std::string Insert(EnumAnswerInsert kind, EnumInsertUnit unit) {
        return panel->Insert(sc_dialog::CreateInsert(kind, unit, "*"));
    }
};

TEST_F(DialogInserts, EveryKindForAManAndAWoman) {
    using K = EnumAnswerInsert;
    constexpr EnumInsertUnit me = EnumInsertUnit::Игрок, other = EnumInsertUnit::Собеседник;
    const std::string king = "Obj" + std::to_string(lord->index);
    struct Case {
        K kind;
        EnumInsertUnit unit;
        std::string man, woman;
    };
    // Kinds ending in Собеседника are asked with me as the unit and still answer for the lord, so
    // there the kind decides and not the unit. Kind 39 lies outside the insert table and gives an
    // empty text.
    const Case cases[] = {
        {K::Нет, me, "", ""},
        {K::Игрок, other, C(0, "Ivan"), C(0, "Ivan")},  // the player whatever the unit
        {K::НезнакомецНезнакомка, other, "L39", "L40"},
        {K::СударьСударыня, me, "L41", "L42"},
        {K::СирЛеди, other, "L43", "L44"},
        {K::ИмяСобеседника, me, C(0, "Oleg"), C(0, "Oleg")},
        {K::Титул, me, C(1, "Lord"), C(1, "Lord")},
        {K::ТитулСобеседника, me, C(1, "King"), C(1, "King")},
        {K::Государство, me, Functions::GetColorText("C0", {1, 0, 0, 1}),
         Functions::GetColorText("C0", {1, 0, 0, 1})},
        {K::ГосударствоСобеседника, me, Functions::GetColorText("C1", {0, 1, 0, 1}),
         Functions::GetColorText("C1", {0, 1, 0, 1})},
        {K::Владения, me, "L59", "L59"},
        {K::ВладенияСобеседника, me, C(2, "Keep"), C(2, "Keep")},
        {K::РодноеГосударство, me, Functions::GetColorText("C0", {1, 0, 0, 1}),
         Functions::GetColorText("C0", {1, 0, 0, 1})},
        {K::РодноеГосударствоСобеседника, me, Functions::GetColorText("C2", {0, 0, 1, 1}),
         Functions::GetColorText("C2", {0, 0, 1, 1})},
        {K::Король, me, C(0, king), C(0, king)},
        {K::КорольСобеседника, me, C(0, king), C(0, king)},
        {K::КорольТитул, me, C(1, "King") + " " + C(0, king), C(1, "King") + " " + C(0, king)},
        {K::КорольТитулСобеседника, me, C(1, "King") + " " + C(0, king), C(1, "King") + " " + C(0, king)},
        {K::л_а, me, "", "а"},
        {K::ся_ась, other, "ся", "ась"},
        {K::ен_на, me, "ен", "на"},
        {K::Профессия, other, C(5, "Nobody"), C(5, "Nobody")},
        {K::ЦенаГероя, me, C(4, "5000"), C(4, "5000")},  // always the respondent's level
        {K::ЖалованиеГероя, me, C(4, "500"), C(4, "500")},
        {K::ЦенаСолдата, other, "", ""},  // the price factor is a townsperson's
        {K::ЖалованиеСолдата, other, C(4, "100"), C(4, "100")},
        {K::Известность, me, "", ""},
        {K::Уважение, me, "", ""},
        {K::БоевойДух, me, "", ""},
        {K::УсталостьОтряда, me, "", ""},
        {K::ПравоНаТрон, me, "", ""},
        {K::ПоддержкаЛордов, me, "", ""},
        {K::ец_ка, other, "ец", "ка"},
        {K::ик_ица, me, "ик", "ица"},
        {K::МилордМиледи, me, "L199", "L202"},
        {K::ГосударьГосударыня, other, "L200", "L203"},
        {K::ВашеВеличествоСиятельство, me, "L201", "L204"},
        {static_cast<K>(39), me, "", ""},
    };
    for (int man : {0, 1}) {
        SetSex(man);
        for (const Case& c : cases) {
            EXPECT_EQ(Insert(c.kind, c.unit), man == 0 ? c.man : c.woman)
                << "kind " << static_cast<int>(c.kind) << (man ? " woman" : " man");
        }
        // The insults: one line of their set.
        const std::set<std::string> traitor =
            man ? std::set<std::string>{"L90", "L92", "L94"} : std::set<std::string>{"L89", "L91", "L93"};
        const std::set<std::string> scoundrel =
            man ? std::set<std::string>{"L96", "L108", "L110"} : std::set<std::string>{"L95", "L107", "L109"};
        EXPECT_TRUE(traitor.contains(Insert(K::ПредательПредательницаОскорбление, me)));
        EXPECT_TRUE(scoundrel.contains(Insert(K::МерзавецМерзавкаОскорбление, other)));
    }
}

TEST_F(DialogInserts, ADomainOfThePlayerOnlyWhenHeHasOne) {
    info.global_unit[0].name_home = "Home";
    SetSex(0);
    EXPECT_EQ(Insert(EnumAnswerInsert::Владения, EnumInsertUnit::Игрок), C(2, "Home"));
    R(*lord).name_home.clear();
    EXPECT_EQ(Insert(EnumAnswerInsert::ВладенияСобеседника, EnumInsertUnit::Игрок), "");
}

TEST_F(DialogInserts, LiteralValuesWinOverTheKind) {
    SetSex(0);
    ClassDialogInsertElement e = sc_dialog::CreateInsert(EnumAnswerInsert::Игрок, EnumInsertUnit::Игрок, "*");
    // The order is number, then text, then kind; the kind alone would give Ivan. An insert_int of
    // 0 counts as unset, which lets the word through.
    e.insert_int = 5;
    EXPECT_EQ(panel->Insert(e), C(3, "5"));
    e.insert_int = 0;
    e.insert_text = "word";
    EXPECT_EQ(panel->Insert(e), C(3, "word"));
}

TEST_F(DialogInserts, ARandomSetAppliesOneElementAndAFullSetAllOfThem) {
    SetSex(0);
    // The set's default type picks one insert and leaves the other two symbols as they are, hence
    // three possible results.
    ClassDialogInsert set;
    for (const char* s : {"*", "&", "$"}) {
        set.insert.push_back(sc_dialog::CreateInsert(EnumAnswerInsert::ся_ась, EnumInsertUnit::Игрок, s));
    }
    const std::string one = panel->GetLanguageDialog(std::string("*&$"), set);
    EXPECT_TRUE(one == "ся&$" || one == "*ся$" || one == "*&ся") << one;
    set.type = EnumDialogElementType::Добавить;
    // With Добавить all three are filled, and the percent sign stays because no insert names it.
    EXPECT_EQ(panel->GetLanguageDialog(std::string("*&$ %"), set), "сясяся %");
    EXPECT_EQ(panel->GetLanguageDialog(std::string("nothing to fill"), set), "nothing to fill");
}

TEST_F(DialogInserts, APlayerNameWithSymbolsAndTagsAppearsVerbatim) {
    // The name contains the symbols of all three inserts. If they were replaced one after another
    // over the growing line, the & and $ inside the name would be filled too.
    const std::string name = "<color=red>*&$</color>";
    info.unit[1].name_text = name;
    info.clan[0].name_text = name;
    info.clan[0].color = {0.5f, 0.5f, 0.5f, 1};
    SetSex(1);
    ClassDialogInsert set;
    set.type = EnumDialogElementType::Добавить;
    set.insert = {sc_dialog::CreateInsert(EnumAnswerInsert::Игрок, EnumInsertUnit::Игрок, "*"),
                  sc_dialog::CreateInsert(EnumAnswerInsert::Государство, EnumInsertUnit::Игрок, "&"),
                  sc_dialog::CreateInsert(EnumAnswerInsert::л_а, EnumInsertUnit::Игрок, "$")};
    lang.gwn_dialog.language[0].text[57] = "I am * from &, glad$.";
    const std::string line = panel->GetLanguageDialog(57, set);
    std::string shown = engine::strip_rich_text(line);
    // Zero-width spaces in the line are invisible on screen but would spoil the comparison; each
    // takes three bytes in UTF-8, hence the erase length.
    for (std::size_t at; (at = shown.find("\u200B")) != std::string::npos;) {
        shown.erase(at, 3);
    }
    EXPECT_EQ(shown, "I am " + name + " from " + name + ", gladа.");
    // The name keeps its own colour span: the tags inside it are not read.
    for (const engine::RichTextSpan& span : engine::parse_rich_text(line)) {
        // The clan colour is grey and the name asks for red, so a red span could come only from
        // the name's own tag being read.
        EXPECT_NE(span.color, std::optional<engine::Color>(engine::Color(1, 0, 0, 1))) << span.text;
    }
}

TEST(DialogText, EscapedTextDrawsAsItStandsAndPlainTextIsUnchanged) {
    EXPECT_EQ(Functions::EscapeRichText("Ivan the Bold"), "Ivan the Bold");
    const std::string tagged = "<color=#ff0000ff>x</color>";
    // One span without a colour means that the parser found no tag in the escaped text.
    EXPECT_EQ(engine::parse_rich_text(Functions::EscapeRichText(tagged)).size(), 1u);
    EXPECT_FALSE(engine::parse_rich_text(Functions::EscapeRichText(tagged))[0].color);
}

}  // namespace
