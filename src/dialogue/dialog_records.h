// Dialogue trees as data: nodes, the texts they show and the buttons that lead to
// them, the tests that guard them, the actions they run and the placeholder
// replacements of their lines. The records carry no behaviour; sc_dialog walks them.
#pragma once

#include <string>
#include <vector>

#include "data/enums.h"

/// How a node behaves when it is entered; any other value behaves like Нормально.
enum class EnumDialogType : int {
    Нормально = 0,
    Случайно = 1,
    Условие = 2,
    Назад = 3,
    Сброс = 4,
    Лорды = 5,
    ЦеныЗаЖизньИгрока = 6,
    ЦеныЗаЖизньСобеседника = 7,
    ЗакрытьДиалог = 8,
    СписокКниг = 9,
    МестоположениеГероев = 10,
    СписокМелодий = 11,
    СписокПосетителей = 12,
    ЗакрытьДиалогНазад = 13,
};

/// How a text block picks its pieces, and how an insert set applies its elements.
enum class EnumDialogElementType : int {
    Случайно = 0,
    Условие = 1,
    Добавить = 2,
};

/// Where a text piece's line comes from.
enum class EnumDialogTextType : int {
    Текст = 0,      // gwn_dialog
    История = 1,    // gwn_dialog at the respondent's history entry
    unit_name = 2,  // unit_name
};

enum class EnumDialogConditionType : int {
    Все = 0,   // every test holds (an empty set holds)
    Одно = 1,  // one test holds (an empty set fails)
};

enum class EnumCompareType : int {
    Равно = 0,
    Больше = 1,
    Меньше = 2,
    БольшеИлиРавно = 3,
    МеньшеИлиРавно = 4,
};

/// Whose data a test, action or insert reads.
enum class EnumInsertUnit : int {
    Игрок = 0,
    Собеседник = 1,
};

/// Slots of a townsperson's dialogue memory.
enum class EnumBotTownDialog : int {
    характер = 0,
    настроение = 1,
    состояние = 2,
    что_делал_недавно = 3,
    знакомство = 4,
    убеждение = 5,
    цена = 6,
};

enum class EnumDialogFunctionReturn : int {
    Нет = 0,       // carry on
    Сбросить = 1,  // the action has taken over the dialogue
};

/// Authoring mark of a node for the copy command; 0 at run time.
enum class EnumDialogCommander : int {
    Нет = 0,
    Копировать = 1,
    Вставить = 2,
};

/// Test kinds; values outside 1 to 40 always hold.
enum class EnumAnswerCondition : int {
    Нет = 0,
    Никто = 1,
    ИгрокМужчина = 2,
    ИгрокЖенщина = 3,
    ИгрокКланСтарыйРавенНовому = 4,
    СобеседникКланСтарыйРавенНовому = 5,
    Король = 6,
    Воевода = 7,
    КланИгрокаСобеседникаРавны = 8,
    КланИгрока = 9,
    КланСобеседника = 10,
    ПараметрыДиалога = 11,
    ИгрокЕстьВладения = 12,
    СобеседникЕстьВладения = 13,
    ИгрокДогналСобеседника = 14,
    ИгрокСобеседникВраги = 15,
    ИгрокСобеседникМир = 16,
    ИгрокСобеседникСоюзники = 17,
    СравнениеСилАрмии = 18,
    ЕстьМестоВотряде = 19,
    ГеройВотряде = 20,
    ИгрокЗаплатил = 21,
    ПараметрыДиалогаБота = 22,
    ВТавернеПродавецКниг = 23,
    ВТавернеПутешественник = 24,
    ВТавернеГерой = 25,
    БотВиделПерсонажа = 26,
    ИгрокУбедил = 27,
    СобеседникУбедил = 28,
    КоличествоСолдат = 29,
    Отношение = 30,
    ВБитве = 31,
    КолличествоСолдатСМинимальным = 32,
    ПараметрыДиалогаMove = 33,
    КолличествоСолдатСМаксимальным = 34,
    ИзвестностьДляКороля = 35,
    УважениеДляКороля = 36,
    ИзвестностьДляВоеводы = 37,
    УважениеДляВоеводы = 38,
    Бандит = 39,
    КоличествоСолдатОтступление = 40,
};
constexpr int kAnswerConditionCount = 41;

/// Action kinds.
enum class EnumDialogFunction : int {
    Нет = 0,
    Назад = 1,
    МестоположениеЛорда = 2,
    МестоположениеКороляСобеседника = 3,
    ПараметрыДиалога = 4,
    КланИгрока = 5,
    КланСобеседника = 6,
    ОткрытьОкно = 7,
    ИгрокПредложениеЦеныЖизни = 8,
    СобеседникПредложениеЦеныЖизни = 9,
    Сброс = 10,
    ЗакрытьДиалог = 11,
    НанятьГероя = 12,
    ПредложитьКнигу = 13,
    КупитьКнигу = 14,
    МестоположениеГероя = 15,
    СказатьМестоположениеГероя = 16,
    СыгратьМелодию = 17,
    ПараметрыДиалогаБота = 18,
    ЕстьПосететилельТаверны = 19,
    НанятьСолдата = 20,
    Сбежать = 21,
    Известность = 22,
    Уважение = 23,
    БоевойДух = 24,
    УсталостьОтряда = 25,
    ПравоНаТрон = 26,
    ПоддержкаЛордов = 27,
    РаспуститьСлучайныхСолдат = 28,
    Присяга = 29,
    ОтказОтПрисяги = 30,
    СледованиеЗаИгроком = 31,
    АтакуйЗамок = 32,
    ОтправсяВОдноМесто = 33,
    ПополнитьОтряд = 34,
    ПереубедитьСтатьКоролем = 35,
    ПереубедитьСтатьВоеводой = 36,
    ГеройУходитИзОтряда = 37,
    ГеройОстаетсяВОтряде = 38,
    НетДенег = 39,
};
constexpr int kDialogFunctionCount = 40;

/// Insert kinds; values outside 1 to 38 insert nothing.
enum class EnumAnswerInsert : int {
    Нет = 0,
    Игрок = 1,
    НезнакомецНезнакомка = 2,
    СударьСударыня = 3,
    СирЛеди = 4,
    ИмяСобеседника = 5,
    Титул = 6,
    ТитулСобеседника = 7,
    Государство = 8,
    ГосударствоСобеседника = 9,
    Владения = 10,
    ВладенияСобеседника = 11,
    РодноеГосударство = 12,
    РодноеГосударствоСобеседника = 13,
    Король = 14,
    КорольСобеседника = 15,
    КорольТитул = 16,
    КорольТитулСобеседника = 17,
    ПредательПредательницаОскорбление = 18,
    л_а = 19,
    ся_ась = 20,
    ен_на = 21,
    МерзавецМерзавкаОскорбление = 22,
    Профессия = 23,
    ЦенаГероя = 24,
    ЖалованиеГероя = 25,
    ЦенаСолдата = 26,
    ЖалованиеСолдата = 27,
    Известность = 28,
    Уважение = 29,
    БоевойДух = 30,
    УсталостьОтряда = 31,
    ПравоНаТрон = 32,
    ПоддержкаЛордов = 33,
    ец_ка = 34,
    ик_ица = 35,
    МилордМиледи = 36,
    ГосударьГосударыня = 37,
    ВашеВеличествоСиятельство = 38,
};
constexpr int kAnswerInsertCount = 39;

/// One test of a condition set.
class ClassDialogConditionElement {
public:
    EnumInsertUnit unit = EnumInsertUnit::Игрок;
    EnumAnswerCondition condition = EnumAnswerCondition::Нет;
    EnumDialogParam dialog_param = EnumDialogParam::Знакомство;
    EnumBotTownDialog dialog_param_bot = EnumBotTownDialog::характер;
    EnumCompareType compare = EnumCompareType::Равно;
    int param = 0;
    bool value_bool = false;
    int value_int = 0;
    float value_float = 0;

    template <class V>
    void fields(V& v) {
        v("unit", unit)("condition", condition)("dialog_param", dialog_param)("dialog_param_bot",
                                                                              dialog_param_bot);
        v("compare", compare)("param", param)("value_bool", value_bool)("value_int", value_int);
        v("value_float", value_float);
    }
};

class ClassDialogCondition {
public:
    EnumDialogConditionType type = EnumDialogConditionType::Все;
    std::vector<ClassDialogConditionElement> element;

    template <class V>
    void fields(V& v) {
        v("type", type)("element", element);
    }
};

/// One action.
class ClassDialogFunctionElement {
public:
    EnumDialogFunction type = EnumDialogFunction::Нет;
    EnumDialogParam dialog_param = EnumDialogParam::Знакомство;
    EnumBotTownDialog dialog_param_bot = EnumBotTownDialog::характер;
    EnumInsertUnit unit = EnumInsertUnit::Игрок;
    bool value_bool = false;
    int value_int = 0;
    float value_float = 0;

    template <class V>
    void fields(V& v) {
        v("type", type)("dialog_param", dialog_param)("dialog_param_bot", dialog_param_bot)("unit", unit);
        v("value_bool", value_bool)("value_int", value_int)("value_float", value_float);
    }
};

class ClassDialogFunction {
public:
    std::vector<ClassDialogFunctionElement> element;

    template <class V>
    void fields(V& v) {
        v("element", element);
    }
};

/// One replacement: every occurrence of `symbol` in the line.
class ClassDialogInsertElement {
public:
    EnumAnswerInsert insert = EnumAnswerInsert::Нет;
    EnumInsertUnit unit = EnumInsertUnit::Игрок;
    int insert_int = 0;       // not 0: the replacement is this number
    std::string insert_text;  // else, when not empty, this text
    std::string symbol = "*";

    template <class V>
    void fields(V& v) {
        v("insert", insert)("unit", unit)("insert_int", insert_int)("insert_text", insert_text)("symbol",
                                                                                                symbol);
    }
};

/// The replacements of one line: one at random (type 0) or all of them.
class ClassDialogInsert {
public:
    EnumDialogElementType type = EnumDialogElementType::Случайно;
    std::vector<ClassDialogInsertElement> insert;

    template <class V>
    void fields(V& v) {
        v("type", type)("insert", insert);
    }
};

/// One text piece.
class ClassAnswerElement {
public:
    std::string name;
    int text = 0;
    EnumDialogTextType type = EnumDialogTextType::Текст;
    ClassDialogInsert insert;
    ClassDialogCondition condition;

    template <class V>
    void fields(V& v) {
        v("name", name)("text", text)("type", type)("insert", insert)("condition", condition);
    }
};

/// One text block: its pieces chosen at random, the first that holds, or all that hold.
class ClassAnswer {
public:
    EnumDialogElementType type = EnumDialogElementType::Случайно;
    ClassDialogCondition condition;
    std::vector<ClassAnswerElement> element;

    template <class V>
    void fields(V& v) {
        v("type", type)("condition", condition)("element", element);
    }
};

/// One node. Its children are positions in the tree's node table, so that several
/// nodes may lead to one (a conversation returns to its questions).
class ClassDialogElement {
public:
    std::string name;
    EnumDialogCommander command = EnumDialogCommander::Нет;
    EnumDialogType type = EnumDialogType::Нормально;
    ClassDialogFunction function;
    ClassDialogCondition condition;
    std::vector<ClassAnswer> answer;
    std::vector<ClassAnswer> question;
    std::vector<int> element;

    template <class V>
    void fields(V& v) {
        v("name", name)("command", command)("type", type)("function", function)("condition", condition);
        v("answer", answer)("question", question)("element", element);
    }
};

/// One dialogue tree: its roots (positions in `nodes`, in authoring order) and the nodes.
class ClassDialog {
public:
    std::string name;
    std::vector<int> element;
    std::vector<ClassDialogElement> nodes;

    template <class V>
    void fields(V& v) {
        v("name", name)("element", element)("nodes", nodes);
    }
};
