"""Towns, castles, lords and outlaws of the "WHOLE WORLD" campaign map.

PLACES: (unit_name index, longitude, latitude, clan, flags). A name written in
capitals in the unit_name table is a town, any other a castle. Flags: "T" a town
all the same, "P" a port is built on the nearest shore, "V" a village is set beside it.
The clans follow the setting's name blocks (the text tables list each power's
places and people together).

LORDS: (clan, [unit_name indices of its people]); each becomes a lord's army whose
commander is the named character of that name (a unit type of clan 4).
"""

RUS, OTTOMAN, JAPAN, AINU, INDIA, DELHI, KHWARAZM = 1, 2, 3, 5, 6, 7, 9
FRANCE, ENGLAND, GERMANY, POLAND, VIKINGS, BANDITS = 10, 11, 12, 13, 14, 15
ROME, SONG, HORDE, PIRATES, REBELS, RUM, MONGOLS, AYYUBID, NORWAY, JIN = 16, 17, 18, 19, 20, 21, 22, 23, 24, 25

PLACES = [
    # Rus
    (1, 37.62, 55.75, RUS, "V"), (2, 30.52, 50.45, RUS, "V"), (3, 40.40, 56.13, RUS, "V"),
    (4, 28.33, 57.82, RUS, ""), (5, 32.05, 54.78, RUS, ""), (6, 28.20, 59.37, RUS, ""),
    (7, 23.70, 52.10, RUS, ""), (8, 29.05, 59.70, RUS, ""), (9, 28.75, 60.70, RUS, "P"),
    (10, 27.86, 57.71, RUS, ""), (11, 48.29, 42.06, RUS, "P"), (12, 38.78, 55.10, RUS, ""),
    (218, 36.03, 55.50, RUS, ""), (219, 37.41, 54.92, RUS, ""), (220, 31.04, 59.95, RUS, ""),
    (221, 30.12, 61.03, RUS, ""), (222, 34.55, 49.59, RUS, ""), (223, 31.27, 58.52, RUS, "V"),
    (379, 39.74, 54.63, RUS, "V"), (380, 36.19, 51.73, RUS, ""), (381, 32.30, 60.00, RUS, ""),
    (382, 34.96, 57.04, RUS, ""), (383, 46.30, 60.76, RUS, ""), (384, 24.70, 49.10, RUS, ""),
    (385, 42.05, 55.57, RUS, ""), (386, 35.78, 54.03, RUS, ""), (387, 37.80, 60.00, RUS, ""),
    (388, 43.47, 56.65, RUS, ""), (389, 31.29, 51.50, RUS, "V"), (390, 28.80, 55.49, RUS, "V"),
    (391, 31.45, 50.07, RUS, ""), (466, 23.83, 53.68, RUS, ""),
    # Ottoman beylik
    (13, 32.85, 39.93, OTTOMAN, "V"), (14, 29.45, 40.85, OTTOMAN, "VP"), (15, 28.27, 36.85, OTTOMAN, "P"),
    (16, 42.10, 38.40, OTTOMAN, ""), (17, 29.12, 36.62, OTTOMAN, "P"), (18, 32.00, 36.54, OTTOMAN, "P"),
    (19, 43.10, 40.60, OTTOMAN, ""), (20, 31.75, 36.80, OTTOMAN, ""), (21, 34.86, 38.63, OTTOMAN, ""),
    (174, 27.14, 38.42, OTTOMAN, "VP"), (175, 32.80, 36.08, OTTOMAN, "P"), (176, 43.38, 38.50, OTTOMAN, ""),
    (177, 26.79, 38.20, OTTOMAN, ""), (178, 38.80, 37.16, OTTOMAN, ""), (179, 40.74, 37.31, OTTOMAN, ""),
    (180, 29.06, 40.18, OTTOMAN, "V"), (181, 34.71, 38.62, OTTOMAN, ""),
    # Sultanate of Rum
    (407, 32.49, 37.87, RUM, "V"), (408, 41.27, 39.90, RUM, "V"), (409, 37.02, 39.75, RUM, "V"),
    (410, 27.35, 38.00, RUM, ""),
    # France
    (22, 4.83, 45.76, FRANCE, "V"), (23, 2.35, 48.86, FRANCE, "V"), (24, 2.35, 46.55, FRANCE, ""),
    (25, 0.98, 47.41, FRANCE, ""), (26, 0.24, 47.17, FRANCE, ""), (27, 1.00, 47.13, FRANCE, ""),
    (28, 0.27, 46.90, FRANCE, ""), (29, 4.83, 44.06, FRANCE, ""), (190, -1.68, 48.11, FRANCE, "VP"),
    (191, -0.56, 47.47, FRANCE, ""), (192, 1.14, 44.84, FRANCE, ""), (193, 1.40, 49.24, FRANCE, ""),
    (194, 1.61, 42.97, FRANCE, ""), (195, -0.35, 44.52, FRANCE, "P"), (196, 3.32, 49.52, FRANCE, ""),
    (197, 4.80, 43.74, FRANCE, "P"),
    # England
    (30, -0.12, 51.50, ENGLAND, "VP"), (31, -2.98, 53.41, ENGLAND, "VP"), (32, -2.06, 50.64, ENGLAND, "P"),
    (33, 0.63, 51.25, ENGLAND, ""), (34, 0.54, 51.00, ENGLAND, ""), (35, -0.55, 50.85, ENGLAND, ""),
    (36, 0.50, 51.39, ENGLAND, ""), (37, -1.71, 55.61, ENGLAND, "P"), (198, -1.08, 53.96, ENGLAND, "V"),
    (199, 1.32, 51.13, ENGLAND, "P"), (200, -1.58, 52.28, ENGLAND, ""), (201, -1.71, 55.42, ENGLAND, ""),
    (202, -1.31, 53.69, ENGLAND, ""), (203, -1.59, 55.49, ENGLAND, ""), (204, -1.61, 55.35, ENGLAND, ""),
    # Germany (the Empire; Palermo is Frederick II's Sicily)
    (38, 7.45, 46.95, GERMANY, "V"), (39, 11.58, 48.14, GERMANY, "V"), (40, 7.34, 50.20, GERMANY, ""),
    (41, 8.97, 48.32, GERMANY, ""), (42, 8.39, 50.51, GERMANY, ""), (43, 7.59, 50.30, GERMANY, ""),
    (44, 7.17, 50.15, GERMANY, ""), (45, 7.15, 51.13, GERMANY, ""), (182, 9.99, 53.55, GERMANY, "VP"),
    (183, 11.08, 49.45, GERMANY, ""), (184, 10.30, 50.97, GERMANY, ""), (185, 8.72, 49.41, GERMANY, ""),
    (186, 13.74, 51.05, GERMANY, ""), (187, 13.80, 51.00, GERMANY, "V"), (188, 12.43, 50.99, GERMANY, ""),
    (189, 7.61, 50.30, GERMANY, ""), (467, 13.36, 38.12, GERMANY, "VP"),
    # Poland
    (46, 19.94, 50.06, POLAND, "V"), (47, 21.01, 52.23, POLAND, "V"), (48, 19.03, 54.04, POLAND, "P"),
    (49, 16.29, 50.84, POLAND, ""), (50, 19.93, 50.05, POLAND, ""), (51, 21.01, 52.25, POLAND, ""),
    (52, 20.48, 53.78, POLAND, ""), (53, 15.35, 51.00, POLAND, ""),
    # Vikings (Denmark and Sweden)
    (54, 9.57, 54.49, VIKINGS, "VP"), (55, 17.54, 59.33, VIKINGS, "VP"), (56, 9.25, 56.99, VIKINGS, "P"),
    (57, 13.03, 55.75, VIKINGS, ""), (58, 11.26, 55.39, VIKINGS, ""), (59, 9.99, 56.62, VIKINGS, ""),
    (205, 10.39, 55.39, VIKINGS, ""), (206, 14.16, 57.78, VIKINGS, ""), (208, 18.72, 57.42, VIKINGS, ""),
    (209, 18.60, 57.73, VIKINGS, ""), (210, 16.49, 56.29, VIKINGS, ""), (212, 18.40, 57.60, VIKINGS, "V"),
    (214, 9.92, 57.05, VIKINGS, ""), (215, 13.60, 58.13, VIKINGS, ""),
    # Norway
    (207, 5.32, 60.39, NORWAY, "VP"), (211, 10.48, 59.42, NORWAY, "VP"), (213, 8.00, 58.15, NORWAY, "P"),
    (216, 10.40, 63.43, NORWAY, "P"), (217, 9.20, 61.00, NORWAY, ""),
    # Roman Empire
    (136, 12.50, 41.90, ROME, "V"), (137, 28.95, 41.01, ROME, "VP"), (138, 29.92, 31.20, ROME, "VP"),
    (139, 35.23, 31.78, ROME, "V"), (140, 14.25, 40.83, ROME, "P"), (141, 12.46, 41.90, ROME, ""),
    (142, 14.25, 40.84, ROME, ""), (143, 12.29, 41.76, ROME, "P"), (144, 24.20, 43.00, ROME, ""),
    (145, 32.90, 25.00, ROME, ""), (146, 16.27, 41.08, ROME, ""), (147, 14.24, 40.84, ROME, ""),
    (148, 35.35, 31.31, ROME, ""), (149, 34.93, 32.08, ROME, ""),
    # Song
    (150, 116.40, 39.90, SONG, "V"), (151, 118.80, 32.06, SONG, "V"), (152, 108.94, 34.34, SONG, "V"),
    (153, 112.18, 37.20, SONG, ""), (154, 116.21, 39.85, SONG, ""), (155, 98.29, 39.80, SONG, ""),
    (156, 107.50, 31.20, SONG, ""), (157, 106.28, 30.00, SONG, ""), (158, 89.60, 28.90, SONG, ""),
    (159, 113.94, 22.29, SONG, "P"), (160, 121.60, 38.90, SONG, "P"), (346, 120.15, 30.27, SONG, "VP"),
    (347, 113.26, 23.13, SONG, "VP"), (348, 106.55, 29.56, SONG, "V"), (349, 108.70, 34.33, SONG, ""),
    (350, 114.89, 30.39, SONG, ""), (351, 118.59, 24.91, SONG, "P"), (352, 119.30, 26.08, SONG, "P"),
    (353, 107.03, 33.07, SONG, ""), (354, 114.13, 38.03, SONG, ""), (355, 110.29, 25.27, SONG, ""),
    (356, 119.41, 32.39, SONG, ""),
    # Jin
    (357, 116.00, 39.60, JIN, "V"), (358, 113.30, 40.08, JIN, "V"), (359, 126.96, 45.52, JIN, "V"),
    (360, 123.17, 41.27, JIN, ""), (361, 119.20, 43.98, JIN, ""), (362, 119.10, 41.60, JIN, ""),
    (363, 125.30, 43.90, JIN, ""), (364, 114.31, 34.80, JIN, ""), (365, 112.55, 37.87, JIN, ""),
    (366, 109.49, 36.60, JIN, ""), (367, 112.45, 34.62, JIN, ""),
    # Kamakura shogunate
    (368, 139.55, 35.32, JAPAN, "VP"), (369, 135.77, 35.01, JAPAN, "V"), (370, 141.12, 38.99, JAPAN, "V"),
    (371, 141.15, 39.70, JAPAN, ""), (372, 133.93, 34.66, JAPAN, "P"), (373, 139.16, 35.25, JAPAN, ""),
    (374, 132.77, 33.84, JAPAN, "P"), (375, 130.71, 32.80, JAPAN, ""), (376, 135.80, 34.69, JAPAN, ""),
    (377, 136.78, 35.43, JAPAN, ""), (378, 138.85, 37.45, JAPAN, ""),
    # Ainu
    (345, 142.40, 43.60, AINU, "VP"),
    # Golden Horde
    (161, 47.10, 46.85, HORDE, "V"), (162, 44.90, 48.60, HORDE, "V"), (163, 46.00, 51.40, HORDE, "V"),
    (164, 49.05, 54.98, HORDE, ""), (165, 47.90, 46.55, HORDE, "P"), (166, 43.50, 48.70, HORDE, ""),
    (167, 49.10, 55.80, HORDE, ""), (168, 50.60, 55.35, HORDE, ""), (169, 44.60, 44.80, HORDE, ""),
    (170, 51.90, 47.40, HORDE, ""), (171, 51.37, 51.23, HORDE, ""), (172, 68.20, 44.00, HORDE, ""),
    (173, 40.50, 47.20, HORDE, ""),
    # Mongol Empire
    (392, 102.83, 47.20, MONGOLS, "V"), (393, 75.25, 42.75, MONGOLS, "V"), (394, 89.19, 42.95, MONGOLS, "V"),
    (395, 75.99, 39.47, MONGOLS, ""), (396, 73.30, 40.77, MONGOLS, ""), (397, 93.51, 42.83, MONGOLS, ""),
    (398, 79.92, 37.11, MONGOLS, ""), (399, 77.24, 38.41, MONGOLS, ""), (400, 94.66, 40.14, MONGOLS, ""),
    (401, 80.60, 44.00, MONGOLS, ""), (402, 97.00, 40.50, MONGOLS, ""), (403, 98.50, 39.60, MONGOLS, ""),
    (404, 102.64, 37.93, MONGOLS, ""), (405, 86.57, 42.06, MONGOLS, ""), (406, 79.20, 41.20, MONGOLS, ""),
    # Khwarazm
    (439, 59.98, 42.33, KHWARAZM, "V"), (440, 66.96, 39.65, KHWARAZM, "V"), (441, 51.67, 32.65, KHWARAZM, "V"),
    (442, 64.42, 39.77, KHWARAZM, ""), (443, 52.53, 29.59, KHWARAZM, ""), (444, 61.83, 37.66, KHWARAZM, ""),
    (445, 46.29, 38.08, KHWARAZM, ""), (446, 58.80, 36.21, KHWARAZM, ""), (447, 49.15, 37.05, KHWARAZM, ""),
    (448, 58.37, 29.11, KHWARAZM, ""), (449, 48.36, 33.49, KHWARAZM, ""), (450, 62.20, 34.35, KHWARAZM, ""),
    (451, 61.86, 30.96, KHWARAZM, ""), (452, 68.42, 33.55, KHWARAZM, ""), (453, 68.30, 42.85, KHWARAZM, ""),
    # Ayyubids
    (227, 36.29, 33.51, AYYUBID, "V"), (454, 31.24, 30.04, AYYUBID, "V"), (455, 39.83, 21.42, AYYUBID, ""),
    (456, 38.06, 24.09, AYYUBID, "P"), (457, 20.90, 32.50, AYYUBID, "P"), (458, 32.76, 25.91, AYYUBID, ""),
    (459, 32.90, 24.09, AYYUBID, ""), (460, 36.30, 22.33, AYYUBID, "P"), (461, 35.08, 32.93, AYYUBID, "P"),
    (462, 31.75, 26.56, AYYUBID, ""), (463, 30.65, 28.54, AYYUBID, ""), (464, 25.52, 29.20, AYYUBID, ""),
    (465, 21.29, 29.11, AYYUBID, ""),
    # The corsairs' Barbary coast
    (470, 10.32, 36.85, PIRATES, "TVP"), (468, 7.77, 36.88, PIRATES, "P"), (469, 10.10, 35.68, PIRATES, ""),
    # Indian dynasties
    (411, 75.21, 19.94, INDIA, "V"), (412, 84.00, 18.40, INDIA, "VP"), (413, 75.99, 13.21, INDIA, "V"),
    (414, 79.14, 10.79, INDIA, "P"), (415, 79.92, 24.85, INDIA, ""), (416, 73.78, 19.39, INDIA, ""),
    (417, 75.30, 22.60, INDIA, ""), (418, 73.58, 25.15, INDIA, ""), (419, 72.12, 23.85, INDIA, ""),
    (420, 75.07, 13.73, INDIA, ""), (421, 78.12, 9.93, INDIA, ""), (422, 76.40, 14.23, INDIA, ""),
    (423, 79.60, 17.97, INDIA, ""), (424, 75.85, 26.99, INDIA, ""),
    # Delhi sultanate
    (425, 77.21, 28.61, DELHI, "V"), (426, 85.14, 25.59, DELHI, "V"), (427, 74.35, 31.55, DELHI, "V"),
    (428, 77.26, 28.51, DELHI, ""), (429, 71.33, 28.77, DELHI, ""), (430, 81.37, 25.70, DELHI, ""),
    (431, 71.47, 30.16, DELHI, ""), (432, 83.37, 26.76, DELHI, ""), (433, 82.69, 25.75, DELHI, ""),
    (434, 71.58, 34.00, DELHI, ""), (435, 88.13, 24.87, DELHI, ""), (436, 77.71, 28.98, DELHI, ""),
    (437, 90.60, 23.65, DELHI, "P"), (438, 78.16, 29.95, DELHI, ""),
]

# Extra villages of the Ainu on Hokkaido and Sakhalin: (longitude, latitude).
AINU_VILLAGES = [(144.2, 43.2), (141.4, 45.1), (142.7, 47.6)]

LORDS = [
    (RUS, list(range(60, 73)) + [310, 311]),
    (OTTOMAN, list(range(73, 83)) + list(range(320, 325))),
    (FRANCE, list(range(83, 93)) + list(range(325, 330))),
    (ENGLAND, list(range(93, 103)) + list(range(330, 335))),
    (GERMANY, list(range(103, 113)) + list(range(335, 339))),
    (POLAND, list(range(113, 123))),
    (VIKINGS, list(range(123, 133))),
    (ROME, list(range(230, 244))),
    (SONG, list(range(250, 264))),
    (HORDE, list(range(270, 284))),
    (NORWAY, list(range(340, 345))),
    (JIN, list(range(480, 494))),
    (MONGOLS, list(range(500, 520))),
    (JAPAN, list(range(525, 540))),
    (AINU, list(range(545, 560))),
    (KHWARAZM, list(range(560, 575))),
    (AYYUBID, list(range(575, 589))),
    (RUM, list(range(590, 604))),
    (DELHI, list(range(605, 620))),
    (INDIA, list(range(620, 635))),
]

# Corsair captains: (unit_name index, the clan whose shores they raid).
PIRATE_CAPTAINS = [
    (285, FRANCE), (286, GERMANY), (287, GERMANY), (288, FRANCE), (289, ENGLAND), (290, ENGLAND),
    (291, ENGLAND), (292, ENGLAND), (293, SONG), (294, PIRATES), (295, PIRATES),
]
# Rebel leaders: (unit_name index, the clan whose land they rise in).
REBEL_LEADERS = [
    (296, ENGLAND), (297, ENGLAND), (298, ENGLAND), (299, FRANCE), (300, ROME), (301, FRANCE),
    (302, SONG), (303, SONG), (304, SONG), (305, KHWARAZM), (306, ENGLAND), (307, ENGLAND),
    (308, GERMANY), (309, ENGLAND),
]

# Bandit kinds: squad composition of the bandits' set, band name, leader name,
# the bandit unit type that leads an ordinary band, and the clans whose lands they haunt.
BANDIT_KINDS = [
    # squad, band name, leader name, commander type of clan 15, haunted clans
    (0, 135, 641, 2, [RUS, FRANCE, GERMANY, ROME, SONG, DELHI, OTTOMAN]),
    (1, 134, 642, 5, [RUS, POLAND, GERMANY, ENGLAND, JIN]),
    (2, 133, 643, 10, [RUM, OTTOMAN, GERMANY, KHWARAZM, JAPAN, INDIA]),
    (3, 226, 644, 17, [HORDE, MONGOLS, KHWARAZM, JIN]),
    (4, 228, 645, 26, [VIKINGS, NORWAY, RUS]),
    (5, 229, 646, 35, [FRANCE, ENGLAND, POLAND, GERMANY, ROME]),
    (6, 640, 647, 42, [AYYUBID, KHWARAZM, DELHI, MONGOLS]),
]
