VERSION 1
CONFIG s:\bin\tessera.cfg
ID 5
REFERENCE HUD
DESCRIPTION "The \"HUD\" texts\nsecond line"
COUNT 2
INDEX 0
{
   FLAGS SP_FLAG_ORIGINAL SP_FLAG2
   REFERENCE START
   NOTES "menu"
   TEXT_LANGUAGE1 "Start %d of %s"
   TEXT_LANGUAGE2 "Debut %s de %d"
}
INDEX 12
{
   REFERENCE QUIT
   TEXT_LANGUAGE1 "Quit"
   TEXT_LANGUAGE2 "Quit"
}
