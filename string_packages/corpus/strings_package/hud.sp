VERSION 1
CONFIG s:\bin\tessera.cfg
ID 1
REFERENCE HUD
DESCRIPTION "Head-up display texts\nShown during play"
COUNT 4
INDEX 0
{
   REFERENCE HEALTH
   NOTES "Label above the health bar, keep it short"
   TEXT_LANGUAGE1 "Health"
   TEXT_LANGUAGE2 "Santé"
   TEXT_LANGUAGE3 "Gesundheit"
   TEXT_LANGUAGE4 "Salute"
   TEXT_LANGUAGE5 "Salud"
}
INDEX 1
{
   FLAGS SP_FLAG1
   REFERENCE AMMO_COUNT
   TEXT_LANGUAGE1 "%d of %d rounds"
   TEXT_LANGUAGE2 "%d cartouches sur %d"
   TEXT_LANGUAGE3 "%d von %d Schuss"
}
INDEX 2
{
   FLAGS SP_FLAG2
   REFERENCE SCORE_FORMAT
   TEXT_LANGUAGE1 "%06d"
}
INDEX 5
{
   FLAGS SP_FLAG9
   REFERENCE PRESS_START
   NOTES "Title screen"
   TEXT_LANGUAGE1 "Press \"START\"\nto begin"
   TEXT_LANGUAGE7 "START botan wo oshite kudasai"
}
