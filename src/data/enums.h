// The shared enumerations of the game's records and rules. Values are stored as
// integers in catalogue data and save files, so every value here is fixed; code
// compares values, never member positions.
#pragma once

// ---- equipment, items and inventory ----

/// Kind of catalogue object; 0 to 6 are the seven equipment slots of a unit.
enum class EnumObjectType : int {
    Нет = -1,
    Шлем = 0,
    Броня = 1,
    Сапоги = 2,
    Щиты = 3,
    Мечи = 4,
    Луки = 5,
    Лошади = 6,
    Еда = 7,
    Стенобитные = 8,
    Осадные_башни = 9,
    Катапульты = 10,
    Корабли = 11,
    Ресурсы = 12,
    Мебель = 13,
    Животные = 14,
    Караван = 15,
    Огненныйе_камни = 16,
    Удочки = 17,
    Рога_копыта = 18,
    Книги = 19,
};

/// Bag of the player's inventory; Снаряжение (-1) marks an item worn by the player, never a bag.
enum class EnumInventoryType : int {
    Снаряжение = -1,
    Вещи = 0,
    Провиант = 1,
    ОсадныеОрудия = 2,
    Корабли = 3,
    Другое = 4,
    ОбозныеЖивотные = 5,
};

/// Wider object group.
enum class EnumObjectConditionGlobalType : int {
    БроняОружие = 0,
    Животные = 1,
    Еда = 2,
    ОсадныеОрудия = 3,
    Корабли = 4,
    Фураж = 5,
    Другое = 6,
};

/// Whether an object's price follows its health (animals) or amount (consumables).
enum class EnumObjectHealthType : int {
    Нет = 0,
    Здоровье = 1,
    Количество = 2,
};

/// Wear wording kind; the grammatical gender of the words follows the kind. Нет: does not wear.
enum class EnumObjectConditionType : int {
    Нет = 0,
    Костюм = 1,
    Шлем = 2,
    Шапка = 3,
    Сапоги = 4,
    ЩитДеревяный = 5,
    ЩитЖелезный = 6,
    Лошадь = 7,
    ЕдаМужской = 8,
    ЕдаЖенский = 9,
    ЕдаСредний = 10,
    ЕдаМножественный = 11,
    Лук = 12,
    Арбалет = 13,
    Меч = 14,
    Топор = 15,
    Копье = 16,
    Булава = 17,
    ДротикиТопоры = 18,
    ОсадноеОрудие = 19,
    ОсадноеОрудиеЖенский = 20,
    ОсадноеОрудиеСредний = 21,
    ОсадноеОрудиеМножественный = 22,
    Фураж = 23,
    ФуражЖенский = 24,
    ФуражСредний = 25,
    ФуражМножественный = 26,
    ЛошадьМужской = 27,
    ДругоеМужской = 28,
    ДругоеЖенский = 29,
    ДругоеСредний = 30,
    ДругоеМножественный = 31,
};

/// Wear words; a value is also the index of its word in the object_condition text table.
enum class EnumObjectCondition : int {
    Новый = 0,
    Поношенный = 1,
    Потёртый = 2,
    Изношенный = 3,
    Дырявый = 4,
    Поцарапанный = 5,
    Помятый = 6,
    Пробитый = 7,
    Треснутый = 8,
    Гнилой = 9,
    Острый = 10,
    Зазубренный = 11,
    Затупившийся = 12,
    Тупой = 13,
    Ржавый = 14,
    Ослабленный = 15,
    Поведённый = 16,
    Погнутый = 17,
    Молодой = 18,
    Резвый = 19,
    Зрелый = 20,
    Старый = 21,
    Чахлый = 22,
    Свежий = 23,
    Заветревшийся = 24,
    Несвежий = 25,
    Тухлый = 26,
    Рассохшийся = 27,
    Потресканный = 28,
    Поломанный = 29,
    Подсохший = 30,
    Прелый = 31,
};

/// Grammatical gender of a word.
enum class EnumGender : int {
    Мужской = 0,
    Женский = 1,
    Средней = 2,
    Множественный = 3,
};

/// Hit class of a weapon.
enum class EnumWeaponMaterialType : int {
    SwordSpear = 0,
    Axe = 1,
    Mace = 2,
    WoodWeapon = 3,
    Hand = 4,
    Arrow = 5,
};

/// Material of a weapon or shield, for the effect of two of them meeting.
enum class EnumWeaponMaterial : int {
    Blade = 0,
    Metall = 1,
    Wood = 2,
    Hand = 3,
};

// ---- trade goods and cultures ----

/// Goods group of a shop.
enum class EnumProduct : int {
    Нет = -1,
    Ресурсы = 0,
    Животные = 1,
    Мебель = 2,
    Караван = 3,
    ОсадныеОрудия = 4,
    Еда = 5,
    Фураж = 6,
    Лошади = 7,
    ЛошадиДругое = 8,
    Шлемы = 9,
    Костюмы = 10,
    Сапоги = 11,
    Щиты = 12,
    Мечи = 13,
    Топоры = 14,
    Копья = 15,
    Булавы = 16,
    ЛукиАрбалеты = 17,
    Метательные = 18,
    Корабли = 19,
};

/// Culture goods kind.
enum class EnumProductType : int {
    Нет = -1,
    Шлемы = 0,
    Костюмы = 1,
    Сапоги = 2,
    Щиты = 3,
};

/// Trade-goods price class; indexes the normal stocks and a building's stock counts.
enum class EnumProductPriceType : int {
    Нет = 0,
    Овощи = 1,
    ХлебныеИзделия = 2,
    РыбныеПродукты = 3,
    МясныеИзделия = 4,
    ЗерновыеТовары = 5,
    МолочныеПродукты = 6,
    КурицаЯйца = 7,
    Фураж = 8,
    ФуражЗерновой = 9,
    Ресурсы = 10,
    Скот = 11,
    Мебель = 12,
    ИнженерныеСооружения = 13,
    Корабли = 14,
    ГоловныеУборы = 15,
    Костюмы = 16,
    Обувь = 17,
    Щиты = 18,
    ХолодноеОружие = 19,
    ДревковоеОружие = 20,
    СтрелковоеОружие = 21,
};

/// Culture whose typical goods a clan's shops sell.
enum class EnumCultureProduct : int {
    Нет = 0,
    Европейская = 1,
    Славянская = 2,
    Арабская = 3,
    ВосточнаяАзия = 4,
    СредняяАзия = 5,
    Византия = 6,
    Скандинавская = 7,
};

// ---- skills ----

/// Indexes every skill array and the skill rules.
enum class EnumSkill : int {
    Нет = -1,
    Здоровье = 0,
    Одноручное = 1,
    Двуручное = 2,
    Древковое = 3,
    Атлетика = 4,
    Выносливость = 5,
    ВерховаяЕзда = 6,
    Лук = 7,
    Арбалет = 8,
    Метательное = 9,
    ВладениеЩитом = 10,
    ОхотаРыбалка = 11,
    Инжинерия = 12,
    Тактика = 13,
    Разведка = 14,
    Хирургия = 15,
    ПеревязкаРан = 16,
    Ветеринария = 17,
    Лидерство = 18,
    Тренировка = 19,
    Торговля = 20,
    Убеждение = 21,
    Ухаживания = 22,
    Дисциплина = 23,
    Ковка = 24,
    Мореходство = 25,
    Упаковка = 26,
    УходЗаЖивотными = 27,
    УходЗаОружием = 28,
    СборТрофеев = 29,
};

/// Indexes every base-skill (attribute) array.
enum class EnumBaseSkill : int {
    Нет = -1,
    Сила = 0,
    Ловкость = 1,
    Интелект = 2,
    Харизма = 3,
    Трудолюбие = 4,
};

/// Specialist role of a character in an army.
enum class EnumSkillManType : int {
    None = 0,
    Фехтовальщик = 1,
    Стрелок = 2,
    Инженер = 3,
    Тактик = 4,
    Разведчик = 5,
    Медик = 6,
    Ветеренар = 7,
    Тренер = 8,
    Торговец = 9,
    Мореход = 10,
    Оруженосец = 11,
};

/// Background chosen at a new campaign.
enum class EnumStartHistory : int {
    Рыбак = 0,
    Солдат = 1,
    Охотник = 2,
    Кузнец = 3,
    Фермер = 4,
    Торговец = 5,
    Пастух = 6,
    Лесоруб = 7,
    Бедняк = 8,
};

// ---- units, clans and the map ----

/// Kind of map unit: an army led by a character, or a building.
enum class EnumGlobalUnitType : int {
    Персонаж = 0,
    ГородЗамок = 1,
    Деревня = 2,
    Порт = 3,
};

/// Fighting class of a unit type.
enum class EnumUnitType : int {
    swordsman = 0,
    archer = 1,
};

/// Bandit nation whose name completes a unit name; нет: the clan's nation word.
enum class EnumUnitNation : int {
    нет = 0,
    грабитель = 1,
    лесной_бандит = 2,
    горный_бандит = 3,
    степной_бандит = 4,
    северный_бандит = 5,
    европейский_бандит = 6,
    пустынный_бандит = 7,
};

/// Dialogue role of a named character.
enum class EnumDialog : int {
    Нет = 0,
    Лорд = 1,
    ГеройТаверна = 2,
    ГеройОтряд = 3,
    ПродавецКниг = 4,
    Путешественник = 5,
    Музыкант = 6,
    МестныйЖитель = 7,
    Солдат = 8,
    РаботникПроизводства = 9,
};

/// Entries of the dialogue memory arrays.
enum class EnumDialogParam : int {
    Знакомство = 0,
    Нахамил = 1,
    ЗаплатилЗаЖизнь = 2,
    ИгрокЗаплатилЗаЖизнь = 3,
    ПравоНаТрон = 4,
    ПоддержкаЛордов = 5,
};

/// Where a named character is.
enum class EnumUnitStatus : int {
    Нет = 0,
    Таверна = 1,
    Отряд = 2,
    Ушел = 3,
};

/// State of the relation between two clans.
enum class EnumClanRespectType : int {
    War = -1,
    Peace = 0,
    Union = 1,
};

/// The clans of the catalogue, by index.
enum class EnumClanName : int {
    Игрок = 0,
    Русь = 1,
    КонийскийСултанат = 2,
    Япония = 3,
    Город = 4,
    Айны = 5,
    Индия = 6,
    ДелийскийСултанат = 7,
    Арена = 8,
    Харазм = 9,
    Франция = 10,
    Англия = 11,
    Германия = 12,
    Польша = 13,
    Вигинги = 14,
    Бандиты = 15,
    РимскаяИмперия = 16,
    ИмперияСун = 17,
    Монголы = 18,
    Пираты = 19,
    Мятежники = 20,
    Айюбиды = 21,
    ИмперияДзинь = 22,
};

/// Kind of soldier; indexes the unit-type text table.
enum class EnumSoldierTypes : int {
    нет = -1,
    рекрут = 0,
    мечник = 1,
    мечник_опытный = 2,
    мечник_эксперт = 3,
    мечник_элитный = 4,
    копейщик = 5,
    копейщик_опытный = 6,
    копейщик_эксперт = 7,
    копейщик_элитный = 8,
    топорщик = 9,
    топорщик_опытный = 10,
    топорщик_эксперт = 11,
    топорщик_элитный = 12,
    лучник = 13,
    лучник_опытный = 14,
    лучник_эксперт = 15,
    лучник_элитный = 16,
    арбалетчик = 17,
    арбалетчик_опытный = 18,
    арбалетчик_эксперт = 19,
    арбалетчик_элитный = 20,
    конный_рекрут = 21,
    конный_мечник = 22,
    конный_мечник_опытный = 23,
    конный_мечник_эксперт = 24,
    конный_мечник_элитный = 25,
    конный_копейщик = 26,
    конный_копейщик_опытный = 27,
    конный_копейщик_эксперт = 28,
    конный_копейщик_элитный = 29,
    конный_топорщик = 30,
    конный_топорщик_опытный = 31,
    конный_топорщик_эксперт = 32,
    конный_топорщик_элитный = 33,
    конный_лучник = 34,
    конный_лучник_опытный = 35,
    конный_лучник_эксперт = 36,
    конный_лучник_элитный = 37,
    конный_арбалетчик = 38,
    конный_арбалетчик_опытный = 39,
    конный_арбалетчик_эксперт = 40,
    конный_арбалетчик_элитный = 41,
    фехтовальщик = 42,
    фехтовальщик_опытный = 43,
    фехтовальщик_эксперт = 44,
    фехтовальщик_элитный = 45,
    стрелок = 46,
    стрелок_опытный = 47,
    стрелок_эксперт = 48,
    стрелок_элитный = 49,
    конный_фехтовальщик = 50,
    конный_фехтовальщик_опытный = 51,
    конный_фехтовальщик_эксперт = 52,
    конный_фехтовальщик_элитный = 53,
    конный_стрелок = 54,
    конный_стрелок_опытный = 55,
    конный_стрелок_эксперт = 56,
    конный_стрелок_элитный = 57,
    метатель = 58,
    метатель_обученный = 59,
    метатель_опытный = 60,
    метатель_элитный = 61,
};

/// Slot of a squad composition; a clan's soldier_type maps it to a unit type.
enum class EnumSquadTypes : int {
    Рекрут = 0,
    Рекрут_1 = 1,
    Рекрут_2 = 2,
    Фехтовальщик = 3,
    Фехтовальщик_1 = 4,
    Фехтовальщик_2 = 5,
    Стрелок = 6,
    Стрелок_1 = 7,
    Стрелок_2 = 8,
    ОпытныйФехтовальщик = 9,
    ОпытныйФехтовальщик_1 = 10,
    ОпытныйФехтовальщик_2 = 11,
    ОпытныйСтрелок = 12,
    ОпытныйСтрелок_1 = 13,
    ОпытныйСтрелок_2 = 14,
    ЭкспертныйФехтовальщик = 15,
    ЭкспертныйФехтовальщик_1 = 16,
    ЭкспертныйФехтовальщик_2 = 17,
    ЭкспертныйСтрелок = 18,
    ЭкспертныйСтрелок_1 = 19,
    ЭкспертныйСтрелок_2 = 20,
    ЭлитныйФехтовальщик = 21,
    ЭлитныйФехтовальщик_1 = 22,
    ЭлитныйФехтовальщик_2 = 23,
    ЭлитныйСтрелок = 24,
    ЭлитныйСтрелок_1 = 25,
    ЭлитныйСтрелок_2 = 26,
    КонныйРекрут = 27,
    КонныйРекрут_1 = 28,
    КонныйРекрут_2 = 29,
    КонныйФехтовальщик = 30,
    КонныйФехтовальщик_1 = 31,
    КонныйФехтовальщик_2 = 32,
    КонныйСтрелок = 33,
    КонныйСтрелок_1 = 34,
    КонныйСтрелок_2 = 35,
    КонныйОпытныйФехтовальщик = 36,
    КонныйОпытныйФехтовальщик_1 = 37,
    КонныйОпытныйФехтовальщик_2 = 38,
    КонныйОпытныйСтрелок = 39,
    КонныйОпытныйСтрелок_1 = 40,
    КонныйОпытныйСтрелок_2 = 41,
    КонныйЭкспертныйФехтовальщик = 42,
    КонныйЭкспертныйФехтовальщик_1 = 43,
    КонныйЭкспертныйФехтовальщик_2 = 44,
    КонныйЭкспертныйСтрелок = 45,
    КонныйЭкспертныйСтрелок_1 = 46,
    КонныйЭкспертныйСтрелок_2 = 47,
    КонныйЭлитныйФехтовальщик = 48,
    КонныйЭлитныйФехтовальщик_1 = 49,
    КонныйЭлитныйФехтовальщик_2 = 50,
    КонныйЭлитныйСтрелок = 51,
    КонныйЭлитныйСтрелок_1 = 52,
    КонныйЭлитныйСтрелок_2 = 53,
    грабитель_0 = 54,
    грабитель_1 = 55,
    грабитель_2 = 56,
    лесной_бандит_0 = 57,
    лесной_бандит_1 = 58,
    лесной_бандит_2 = 59,
    горный_бандит_0 = 60,
    горный_бандит_1 = 61,
    горный_бандит_2 = 62,
    горный_бандит_3 = 63,
    горный_бандит_4 = 64,
    степной_бандит_0 = 65,
    степной_бандит_1 = 66,
    степной_бандит_2 = 67,
    степной_бандит_3 = 68,
    степной_бандит_4 = 69,
    степной_бандит_5 = 70,
    степной_бандит_6 = 71,
    северный_бандит_0 = 72,
    северный_бандит_1 = 73,
    северный_бандит_2 = 74,
    северный_бандит_3 = 75,
    северный_бандит_4 = 76,
    северный_бандит_5 = 77,
    северный_бандит_6 = 78,
    северный_бандит_7 = 79,
    северный_бандит_8 = 80,
    европейский_бандит_0 = 81,
    европейский_бандит_1 = 82,
    европейский_бандит_2 = 83,
    европейский_бандит_3 = 84,
    европейский_бандит_4 = 85,
    европейский_бандит_5 = 86,
    европейский_бандит_6 = 87,
    европейский_бандит_7 = 88,
    европейский_бандит_8 = 89,
    пустынный_бандит_0 = 90,
    пустынный_бандит_1 = 91,
    пустынный_бандит_2 = 92,
    пустынный_бандит_3 = 93,
    пустынный_бандит_4 = 94,
    пустынный_бандит_5 = 95,
    пустынный_бандит_6 = 96,
};

// ---- modes, settings and scenes ----

/// Battle game mode. Change: the scene takes its mode from the setting "game_mod"; Empty: no mode.
enum class EnumGameMod : int {
    Change = -1,
    Battle = 0,
    Standard = 1,
    BattleOfNations = 2,
    WeaponRace = 3,
    Mercenaries = 4,
    CaptureFlag = 5,
    Bomb = 6,
    Dynamic = 7,
    OneKick = 8,
    Arena = 9,
    Empty = 10,
};

/// Campaign setting (era and map).
enum class EnumMod : int {
    Varnholt_14th = 0,
    World_13th = 1,
};

/// Scene kinds of a campaign setting's scene list.
enum class EnumScene : int {
    menu = 0,
    loading = 1,
    global_map = 2,
    fight_field = 3,
};

// ---- battle records ----

/// Melee or ranged attack kind.
enum class EnumWeaponType : int {
    sword = 0,
    bow = 1,
};

/// How a weapon is gripped.
enum class EnumWeaponPointType : int {
    none = 0,
    sword = 1,
    sword_big = 2,
    axe = 3,
    axe_big = 4,
    bow = 5,
    crossbow = 6,
    throwing_axes = 7,
};

/// Bones that hold weapons and quivers.
enum class EnumBone : int {
    pelvis = 0,
    spine = 1,
    spine2 = 2,
    head = 3,
    thighL = 4,
    thighR = 5,
    calfL = 6,
    calfR = 7,
    forearmL = 8,
    forearmR = 9,
    handL = 10,
    handR = 11,
    itemL = 12,
    itemR = 13,
};

/// Avatar group.
enum class EnumAvatar : int {
    free = 0,
    pack_exlusive = 1,
    pack_animals = 2,
    pack_monsters = 3,
};

// ---- battle ----

/// Baked clip numbers of a soldier's animation set; the baked player takes them as clip indices.
enum class EnumAnimLegasy : int {
    none = 0,
    idle = 1,
    walk_forward = 2,
    walk_back = 3,
    walk_left = 4,
    walk_right = 5,
    walk_forward_left = 6,
    walk_forward_right = 7,
    walk_back_left = 8,
    walk_back_right = 9,
    run_forward = 10,
    run_back = 11,
    run_left = 12,
    run_right = 13,
    run_forward_left = 14,
    run_forward_right = 15,
    run_back_left = 16,
    run_back_right = 17,
    shielding = 18,
    sword_lefttoright = 19,
    sword_righttoleft = 20,
    sword_front = 21,
    sword_up = 22,
    idle_sword = 23,
    walk_sword_forward = 24,
    walk_sword_back = 25,
    walk_sword_left = 26,
    walk_sword_right = 27,
    walk_sword_forward_left = 28,
    walk_sword_forward_right = 29,
    walk_sword_back_left = 30,
    walk_sword_back_right = 31,
    run_sword_forward = 32,
    run_sword_back = 33,
    run_sword_left = 34,
    run_sword_right = 35,
    run_sword_forward_left = 36,
    run_sword_forward_right = 37,
    run_sword_back_left = 38,
    run_sword_back_right = 39,
    big_sword_front = 40,
    big_sword_up = 41,
    big_sword_left = 42,
    big_sword_right = 43,
    idle_axe = 44,
    walk_axe_forward = 45,
    walk_axe_back = 46,
    walk_axe_left = 47,
    walk_axe_right = 48,
    walk_axe_forward_left = 49,
    walk_axe_forward_right = 50,
    walk_axe_back_left = 51,
    walk_axe_back_right = 52,
    run_axe_forward = 53,
    run_axe_back = 54,
    run_axe_left = 55,
    run_axe_right = 56,
    run_axe_forward_left = 57,
    run_axe_forward_right = 58,
    run_axe_back_left = 59,
    run_axe_back_right = 60,
    axe_front = 61,
    axe_up = 62,
    axe_left = 63,
    axe_right = 64,
    spear_up = 65,
    bow = 66,
    cross_bow = 67,
    hand_front = 68,
    hand_down = 69,
    hand_left = 70,
    hand_right = 71,
    hit_spine_front = 72,
    knight_idle = 73,
    knight_spear_shield = 74,
    throwing_javelin = 75,
    throwing_axe = 76,
    run_forward_shield = 77,
};

// ---- campaign map ----

/// An army's order on the map, also kept with the clan AI's squads (sc_global_move::EnumDoing).
enum class EnumGlobalMoveDoing : int {
    idle = 0,
    attack = 1,
    defence = 2,
    attack_now = 3,
    siege = 4,
};
