VERSION 1
CONFIG s:\bin\tessera.cfg
ID 2
REFERENCE MENU
COUNT 3
INDEX 0
{
   FLAGS SP_FLAG4
   REFERENCE NEW_GAME
   TEXT_LANGUAGE1 "New Game"
   TEXT_LANGUAGE2 "Nouvelle partie"
   TEXT_LANGUAGE3 "Neues Spiel"
   TEXT_LANGUAGE4 "Nuova partita"
   TEXT_LANGUAGE5 "Nueva partida"
}
INDEX 1
{
   FLAGS SP_FLAG4
   REFERENCE LOAD_GAME
   TEXT_LANGUAGE1 "Load Game"
   TEXT_LANGUAGE2 "Charger une partie"
}
INDEX 2
{
   FLAGS SP_FLAG4
   REFERENCE QUIT
   TEXT_LANGUAGE1 "Quit to %s"
   TEXT_LANGUAGE3 "Beenden"
}
