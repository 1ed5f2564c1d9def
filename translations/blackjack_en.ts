<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja_JP">
<context>
    <name>ErrorBox</name>
    <message>
        <source>予期しないエラーが発生しました</source>
        <translation>An unexpected error occurred</translation>
    </message>
</context>
<context>
    <name>MessageDlg</name>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>はい(&amp;Y)</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>いいえ(&amp;N)</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Paste</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>設定を %s に保存できません</source>
        <translation>Cannot save the settings in %s</translation>
    </message>
    <message>
        <source>設定 %s を読めないため、既定の設定で始めます</source>
        <translation>Cannot read the settings %s; the game starts with the default settings</translation>
    </message>
</context>
<context>
    <name>Spoken</name>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>空き</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>裏向き</source>
        <translation>face down</translation>
    </message>
    <message>
        <source>スペード</source>
        <translation>spades</translation>
    </message>
    <message>
        <source>ハート</source>
        <translation>hearts</translation>
    </message>
    <message>
        <source>ダイヤ</source>
        <translation>diamonds</translation>
    </message>
    <message>
        <source>クラブ</source>
        <translation>clubs</translation>
    </message>
    <message>
        <source>エース</source>
        <translation>ace</translation>
    </message>
    <message>
        <source>ジャック</source>
        <translation>jack</translation>
    </message>
    <message>
        <source>クイーン</source>
        <translation>queen</translation>
    </message>
    <message>
        <source>キング</source>
        <translation>king</translation>
    </message>
    <message>
        <source>%1の%2</source>
        <translation>%2 of %1</translation>
    </message>
    <message>
        <source>ディーラー %1枚目</source>
        <translation>Dealer card %1</translation>
    </message>
    <message>
        <source>プレイヤー %1枚目</source>
        <translation>Player card %1</translation>
    </message>
    <message>
        <source>掛け金を入れて BET</source>
        <translation>enter a stake, then BET</translation>
    </message>
    <message>
        <source>カードを配っています</source>
        <translation>dealing the cards</translation>
    </message>
    <message>
        <source>HIT は H、STAND は S</source>
        <translation>H for HIT, S for STAND</translation>
    </message>
    <message>
        <source>STAND は S</source>
        <translation>S for STAND</translation>
    </message>
    <message>
        <source>BURST、S で進みます</source>
        <translation>BURST, S to go on</translation>
    </message>
    <message>
        <source>ディーラーの番です</source>
        <translation>the dealer&apos;s turn</translation>
    </message>
    <message>
        <source>NEXT は N</source>
        <translation>N for NEXT</translation>
    </message>
    <message>
        <source>やり直しは F5</source>
        <translation>F5 to restart</translation>
    </message>
    <message>
        <source>テーブル、GAME OVER!、%1</source>
        <translation>Table, GAME OVER!, %1</translation>
    </message>
    <message>
        <source>テーブル、%1</source>
        <translation>Table, %1</translation>
    </message>
    <message>
        <source>。</source>
        <translation>. </translation>
    </message>
</context>
<context>
    <name>StatsStore</name>
    <message>
        <source>フォルダ %1 を作れません</source>
        <translation>cannot make the folder %1</translation>
    </message>
    <message>
        <source>ほかのゲームが保存を終えません</source>
        <translation>another copy of the game does not finish saving</translation>
    </message>
    <message>
        <source>%1 に書き込めません</source>
        <translation>cannot write to %1</translation>
    </message>
    <message>
        <source>壊れた %1 を移せません</source>
        <translation>cannot move the damaged %1 aside</translation>
    </message>
    <message>
        <source>統計の保存データが壊れていたため「%1」に移し、統計を最初から数え直します。記録（最高金額）はそのままです。</source>
        <translation>The saved statistics were damaged: they were moved to “%1” and counting starts again from zero. The record (the best money) is kept.</translation>
    </message>
    <message>
        <source>統計を保存できませんでした（%1）。ゲームはそのまま続けられます。</source>
        <translation>The statistics could not be saved (%1). You can go on playing.</translation>
    </message>
    <message>
        <source>統計を読み込めませんでした（%1）。ゲームはそのまま続けられます。</source>
        <translation>The statistics could not be read (%1). You can go on playing.</translation>
    </message>
</context>
<context>
    <name>TAdvisor</name>
    <message>
        <source>アドバイザー</source>
        <translation>Advisor</translation>
    </message>
    <message>
        <source>次のカードでバーストする確率 %1</source>
        <translation>Chance the next card busts: %1</translation>
    </message>
    <message>
        <source>HIT はできません</source>
        <translation>HIT is not possible</translation>
    </message>
    <message>
        <source>ディーラーの最終合計（表のカード %1）</source>
        <translation>Dealer&apos;s final total (face-up card %1)</translation>
    </message>
    <message>
        <source>最善手での期待値 %1%</source>
        <translation>Return with best play: %1%</translation>
    </message>
    <message>
        <source>1 勝負あたり、賭け金に対して</source>
        <translation>per hand, of the stake</translation>
    </message>
    <message>
        <source>HIT か STAND を選ぶときは、
それぞれの期待値を示します</source>
        <translation>When you choose HIT or STAND,
the return of each is shown</translation>
    </message>
    <message>
        <source>%1 が有利</source>
        <translation>%1 is better</translation>
    </message>
    <message>
        <source>ディーラーのバースト %1</source>
        <translation>Dealer busts %1</translation>
    </message>
    <message>
        <source>%1 は最善の手でした</source>
        <translation>%1 was the best move</translation>
    </message>
    <message>
        <source>%1円</source>
        <translation>¥%1</translation>
    </message>
    <message>
        <source>1円未満</source>
        <translation>less than ¥1</translation>
    </message>
    <message>
        <source>%1 が %2 有利でした（%3）</source>
        <translation>%1 was better by %2 (%3)</translation>
    </message>
    <message>
        <source>アドバイザーのページ</source>
        <translation>Advisor pages</translation>
    </message>
    <message>
        <source>この手</source>
        <translation>This hand</translation>
    </message>
    <message>
        <source>戦略表</source>
        <translation>Strategy chart</translation>
    </message>
</context>
<context>
    <name>TBankrollChart</name>
    <message>
        <source>このゲームの所持金の推移</source>
        <translation>Money through this game</translation>
    </message>
    <message>
        <source>まだ勝負がありません</source>
        <translation>No hands yet</translation>
    </message>
    <message>
        <source>%1勝負、所持金 %2 から %3、最善手なら %4</source>
        <translation>Hands: %1, money from %2 to %3, with best play %4</translation>
    </message>
    <message>
        <source>所持金</source>
        <translation>Money</translation>
    </message>
    <message>
        <source>最善手なら</source>
        <translation>With best play</translation>
    </message>
</context>
<context>
    <name>TDealerChart</name>
    <message>
        <source>バースト</source>
        <translation>Bust</translation>
    </message>
    <message>
        <source>ディーラーの最終合計</source>
        <translation>Dealer&apos;s final total</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>言語は次に起動したときから変わります。</source>
        <translation>The language changes the next time the game starts.</translation>
    </message>
    <message>
        <source>ゲーム(&amp;G)</source>
        <translation>&amp;Game</translation>
    </message>
    <message>
        <source>やり直し(&amp;R)</source>
        <translation>&amp;Restart</translation>
    </message>
    <message>
        <source>効果音(&amp;O)</source>
        <translation>S&amp;ound effects</translation>
    </message>
    <message>
        <source>終了(&amp;E)</source>
        <translation>&amp;Exit</translation>
    </message>
    <message>
        <source>記録(&amp;R)</source>
        <translation>&amp;Record</translation>
    </message>
    <message>
        <source>最高記録(&amp;B)</source>
        <translation>&amp;Best record</translation>
    </message>
    <message>
        <source>記録クリア(&amp;C)</source>
        <translation>&amp;Clear record</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;P)</source>
        <translation>Hel&amp;p</translation>
    </message>
    <message>
        <source>アドバイザー(&amp;A)</source>
        <translation>&amp;Advisor</translation>
    </message>
    <message>
        <source>言語(&amp;L)</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>自動</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>ディーラーの合計</source>
        <translation>Dealer&apos;s total</translation>
    </message>
    <message>
        <source>プレイヤーの合計</source>
        <translation>Player&apos;s total</translation>
    </message>
    <message>
        <source>所持金</source>
        <translation>Money</translation>
    </message>
    <message>
        <source>%1円</source>
        <translation>%1 yen</translation>
    </message>
    <message>
        <source>掛け金</source>
        <translation>Stake</translation>
    </message>
    <message>
        <source>勝ち</source>
        <translation>Won</translation>
    </message>
    <message>
        <source>%1回</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>負け</source>
        <translation>Lost</translation>
    </message>
    <message>
        <source>メッセージ</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>賭ける金額を円で入力します</source>
        <translation>The amount to stake, in yen</translation>
    </message>
    <message>
        <source>入力した掛け金で勝負を始めます</source>
        <translation>Plays a hand for the stake entered</translation>
    </message>
    <message>
        <source>カードをもう1枚引きます</source>
        <translation>Draws one more card</translation>
    </message>
    <message>
        <source>カードを引くのをやめ、ディーラーの番にします</source>
        <translation>Draws no more and gives the dealer the turn</translation>
    </message>
    <message>
        <source>次の勝負に進みます</source>
        <translation>Goes on to the next hand</translation>
    </message>
    <message>
        <source>掛け金の欄に %1 を書き足します</source>
        <translation>Adds %1 to the stake field</translation>
    </message>
    <message>
        <source>掛け金の欄を空にします</source>
        <translation>Empties the stake field</translation>
    </message>
    <message>
        <source>記録をクリアしてもいいですか？&#x3000;クリアを実行するとゲームは終了します。</source>
        <translation>Clear the record? Clearing it ends the game.</translation>
    </message>
    <message>
        <source>統計(&amp;T)</source>
        <translation>S&amp;tatistics</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>最高得点</source>
        <translation>Best</translation>
    </message>
    <message>
        <source>勝ち</source>
        <translation>Won</translation>
    </message>
    <message>
        <source>負け</source>
        <translation>Lost</translation>
    </message>
    <message>
        <source>日時</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>記録</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>最高得点 ¥</source>
        <translation>Best ¥</translation>
    </message>
    <message>
        <source>勝</source>
        <translation>won</translation>
    </message>
    <message>
        <source>敗</source>
        <translation>lost</translation>
    </message>
    <message>
        <source>記録はソフトを終了したときに</source>
        <translation>The record is updated when</translation>
    </message>
    <message>
        <source>更新されます。</source>
        <translation>you end the game.</translation>
    </message>
    <message>
        <source>最高得点 ¥%1、%2勝 %3敗、日時 %4</source>
        <translation>Best ¥%1, %2 won %3 lost, date %4</translation>
    </message>
</context>
<context>
    <name>TForm3</name>
    <message>
        <source>ヘルプ</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>ゲームの遊び方とルール</source>
        <translation>How to play, and the rules</translation>
    </message>
</context>
<context>
    <name>TPicture</name>
    <message>
        <source>ﾌｧｲﾙ %s は開けません</source>
        <translation>Cannot open file %s</translation>
    </message>
    <message>
        <source>拡張子 .%s の画像形式は処理できません</source>
        <translation>Cannot handle the picture format of extension .%s</translation>
    </message>
    <message>
        <source>ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です</source>
        <translation>Bitmap image is not valid</translation>
    </message>
</context>
<context>
    <name>TRegIniFile</name>
    <message>
        <source>&apos;%s&apos; のﾃﾞｰﾀ型が不正です</source>
        <translation>Invalid data type for &apos;%s&apos;</translation>
    </message>
    <message>
        <source>&apos;%s&apos; の取得に失敗しました</source>
        <translation>Failed to get data for &apos;%s&apos;</translation>
    </message>
    <message>
        <source>&apos;%s&apos; の設定に失敗しました</source>
        <translation>Failed to set data for &apos;%s&apos;</translation>
    </message>
    <message>
        <source>ｷｰ %s の作成に失敗しました</source>
        <translation>Failed to create key %s</translation>
    </message>
</context>
<context>
    <name>TStatsWindow</name>
    <message>
        <source>このゲーム</source>
        <translation>This game</translation>
    </message>
    <message>
        <source>通算</source>
        <translation>All time</translation>
    </message>
    <message>
        <source>勝負数</source>
        <translation>Hands</translation>
    </message>
    <message>
        <source>勝ち</source>
        <translation>Wins</translation>
    </message>
    <message>
        <source>負け</source>
        <translation>Losses</translation>
    </message>
    <message>
        <source>引き分け</source>
        <translation>Draws</translation>
    </message>
    <message>
        <source>バースト</source>
        <translation>Busts</translation>
    </message>
    <message>
        <source>賭け金の合計</source>
        <translation>Total staked</translation>
    </message>
    <message>
        <source>実際（収支）</source>
        <translation>Actual (net)</translation>
    </message>
    <message>
        <source>期待値（最善手）</source>
        <translation>Expected (best play)</translation>
    </message>
    <message>
        <source>運</source>
        <translation>Luck</translation>
    </message>
    <message>
        <source>ミス</source>
        <translation>Mistakes</translation>
    </message>
    <message>
        <source>正確さ</source>
        <translation>Accuracy</translation>
    </message>
    <message>
        <source>最長の連勝</source>
        <translation>Longest winning run</translation>
    </message>
    <message>
        <source>最長の連敗</source>
        <translation>Longest losing run</translation>
    </message>
    <message>
        <source>%1円</source>
        <translation>¥%1</translation>
    </message>
    <message>
        <source>実際 %1 = 期待値 %2 + 運 %3 − ミス %4</source>
        <translation>Actual %1 = Expected %2 + Luck %3 − Mistakes %4</translation>
    </message>
    <message>
        <source>運: %1（まだ勝負がありません）</source>
        <translation>Luck %1 (no hands yet)</translation>
    </message>
    <message>
        <source>普通の範囲内</source>
        <translation>within the normal range</translation>
    </message>
    <message>
        <source>普通より良い</source>
        <translation>better than normal</translation>
    </message>
    <message>
        <source>普通より悪い</source>
        <translation>worse than normal</translation>
    </message>
    <message>
        <source>運: %1（95%の範囲 ±%2、%3）</source>
        <translation>Luck %1 (95% range ±%2, %3)</translation>
    </message>
    <message>
        <source>—（判断なし）</source>
        <translation>— (no decisions)</translation>
    </message>
    <message>
        <source>%1%（%2回中%3回）</source>
        <translation>%1% (%3 of %2)</translation>
    </message>
    <message>
        <source>統計</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>統計クリア(&amp;K)</source>
        <translation>&amp;Clear statistics</translation>
    </message>
    <message>
        <source>統計クリア</source>
        <translation>Clear statistics</translation>
    </message>
    <message>
        <source>統計をゼロに戻します。最高記録はそのままです</source>
        <translation>Sets the statistics back to zero. The best record is kept</translation>
    </message>
    <message>
        <source>%1回 %2</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1回</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>%1の%2 %3</source>
        <translation>%1, %2: %3</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1の%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>統計をクリアしますか？
最高記録はそのままです。</source>
        <translation>Clear the statistics?
The best record is kept.</translation>
    </message>
</context>
<context>
    <name>TStrategyPage</name>
    <message>
        <source>ハード %1</source>
        <translation>Hard %1</translation>
    </message>
    <message>
        <source>ソフト %1</source>
        <translation>Soft %1</translation>
    </message>
    <message>
        <source>%1、表のカード %2: %3</source>
        <translation>%1, face-up card %2: %3</translation>
    </message>
    <message>
        <source>この枚数ではできない手</source>
        <translation>no such hand with this many cards</translation>
    </message>
    <message>
        <source>STAND のみ</source>
        <translation>STAND only</translation>
    </message>
    <message>
        <source>%1（ハード 14 と違う手）</source>
        <translation>%1 (unlike hard 14)</translation>
    </message>
    <message>
        <source>%1（2枚のときと違う手）</source>
        <translation>%1 (unlike two cards)</translation>
    </message>
    <message>
        <source>持っているカードの枚数</source>
        <translation>Cards held</translation>
    </message>
    <message>
        <source>%1枚</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>戦略表</source>
        <translation>Strategy chart</translation>
    </message>
    <message>
        <source>表のカード %1</source>
        <translation>Face-up card %1</translation>
    </message>
    <message>
        <source>H: HIT、S: STAND（横は表のカード）
*: 2枚のときと違う手。7-7 はハード 14 と比べて</source>
        <translation>Tabs: cards held. H: HIT, S: STAND
Across: the dealer&apos;s face-up card
*: unlike two cards (7-7: unlike hard 14)</translation>
    </message>
    <message>
        <source>%1枚</source>
        <comment>read</comment>
        <translation>%1 cards</translation>
    </message>
</context>
<context>
    <name>rtl</name>
    <message>
        <source>&apos;%s&apos; は整数ではありません</source>
        <translation>&apos;%s&apos; is not a valid integer value</translation>
    </message>
</context>
</TS>
