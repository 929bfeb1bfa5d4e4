*ANSI31  ,Sikme cary pod uhlem 45 stupnu
0,0,45,0,0,0,100
*ANSI32  ,Sikme cary, dvojite
0,0,45,0,0,0,150
0,0,45,25,0,0,150
*ANSI37  ,Krizove sikme cary
0,0,45,0,0,0,100
0,0,135,0,0,0,100
*LINES   ,Vodorovne cary
0,0,0,0,0,0,100
*CROSS   ,Pravouhla mrizka
0,0,0,0,0,0,100
0,0,90,0,0,0,100
*DASH    ,Carkovane vodorovne cary
0,0,0,0,0,50,100,60,-40
*BRICK   ,Cihelne zdivo
0,0,0,0,0,0,80
0,0,90,0,0,80,120,80,-80
*BETON   ,Beton
0,0,45,0,0,0,150,100,-30,0,-30
0,0,135,0,0,75,150,20,-130
*IZOLACE ,Tepelna izolace
0,0,45,0,0,0,40,30,-10
0,0,135,0,0,0,40,30,-10
*DLAZBA  ,Dlazba ctvercova
0,0,0,0,0,0,300
0,0,90,0,0,0,300
*PISEK   ,Pisek a zemina
0,0,0,0,0,35,60,0,-40,0,-30
0,0,0,20,30,35,60,0,-55
